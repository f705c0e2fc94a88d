/*
 * Builds the Auto Write switch, and a scope guard that clears it on creation and puts back the
 * state it found when destroyed.
 */
#include "widgets/auto_write_box.h"

namespace tw {

AutoWriteBox::AutoWriteBox(QWidget* parent, const QString& name, SwitchCaptions captions)
    : StateCheckBox(name, std::move(captions), parent)
{
}

AutoWriteSuspended::AutoWriteSuspended(AutoWriteBox* box) : box_(box), was_(box->isChecked())
{
    box_->setChecked(false);
}

AutoWriteSuspended::~AutoWriteSuspended()
{
    box_->setChecked(was_);
}

}  // namespace tw
