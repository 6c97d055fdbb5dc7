// SPDX-License-Identifier: GPL-3.0-or-later
// Placeholder translation unit while no resource file exists.
