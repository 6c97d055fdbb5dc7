/*
 * Builds a focus-length chip whose click stores its minutes in the view state and calls publish().
 */
#include "ui/focus_length_chip.h"

#include "ui/widgets/shape_button.h"
#include "ui/window/view_state.h"

ShapeButton *focusLengthChip(int minutes, ViewState &ui)
{
    auto *chip = new ShapeButton(QString::number(minutes) + QStringLiteral(" min"));
    // Captures ui by reference, so the view state must outlive the chip.
    QObject::connect(chip, &QAbstractButton::clicked, chip, [&ui, minutes] {
        ui.focusLength = minutes;
        ui.publish();
    });
    return chip;
}
