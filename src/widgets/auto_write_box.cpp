#include "widgets/auto_write_box.h"

#include "widgets/status_panels.h"

namespace tw {

AutoWriteBox::AutoWriteBox(QWidget* parent) : QCheckBox(parent)
{
    setObjectName(QStringLiteral("chbAutoWrite"));
    connect(this, &QCheckBox::toggled, this, &AutoWriteBox::chbAutoWriteClick);
    chbAutoWriteClick();
}

void AutoWriteBox::chbAutoWriteClick()
{
    setText(isChecked() ? QStringLiteral("Auto Write On") : QStringLiteral("Auto Write Off"));
    QPalette p = palette();
    p.setColor(QPalette::WindowText, colourByName(isChecked() ? QStringLiteral("clGreen") : QStringLiteral("clRed")));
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
