#include "widgets/auto_write_box.h"

#include "widgets/status_panels.h"

namespace tw {

AutoWriteBox::AutoWriteBox(QWidget* parent, const QString& name, SwitchCaptions captions)
    : QCheckBox(parent), captions_(std::move(captions))
{
    setObjectName(name);
    connect(this, &QCheckBox::toggled, this, &AutoWriteBox::chbAutoWriteClick);
    chbAutoWriteClick();
}

void AutoWriteBox::chbAutoWriteClick()
{
    setText(isChecked() ? captions_.on : captions_.off);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, colourByName(isChecked() ? captions_.onColour : captions_.offColour));
    setPalette(p);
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
