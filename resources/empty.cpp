// Placeholder translation unit while no resource file exists.
