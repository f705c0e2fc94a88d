/*
 * Ties the check box's caption and font colour to its check state: the constructor connects
 * toggled to followState and calls it once so the starting state shows too, while makeReadOnly
 * blocks clicks and focus.
 */
#include "widgets/state_check_box.h"

#include "widgets/status_panels.h"

namespace tw {

StateCheckBox::StateCheckBox(const QString& name, SwitchCaptions captions, QWidget* parent)
    : QCheckBox(parent), captions_(std::move(captions))
{
    setObjectName(name);
    connect(this, &QCheckBox::toggled, this, &StateCheckBox::followState);
    followState();
}

void StateCheckBox::followState()
{
    setText(isChecked() ? captions_.on : captions_.off);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, colourByName(colourName()));
    setPalette(p);
}

void StateCheckBox::makeReadOnly()
{
    readOnly_ = true;
    setFocusPolicy(Qt::NoFocus);
}

}  // namespace tw
