#include "memory/small_ee.h"

#include <QAction>
#include <QMenu>

#include "bus/bus_delay.h"
#include "widgets/busy_guard.h"

namespace tw {

namespace {

constexpr std::int32_t kFirstWriteCycleMicros = 50000;
std::int32_t writeCycle = kFirstWriteCycleMicros;

const EepromProgrammer::Kind& smallKind()
{
    static const EepromProgrammer::Kind kind{
        EepromWindow::Small,
        "mnu2K",
        {"edtFrom", "edtTo", "edtPreset", "edtStart", "edtEnding", "edtTarget", "edtEndTarget"},
        TabTidy::Small,
        "clRed",
        true,
    };
    return kind;
}

}  // namespace

std::int32_t TfrmSmallEE::writeCycleMicros()
{
    return writeCycle;
}

void TfrmSmallEE::resetWriteCycle()
{
    writeCycle = kFirstWriteCycleMicros;
}

TfrmSmallEE::TfrmSmallEE(AppContext& context, QWidget* parent) : EepromProgrammer(context, smallKind(), parent)
{
    setObjectName(QStringLiteral("frmSmallEE"));
    buildMenus();
}

TfrmSmallEE::~TfrmSmallEE() = default;

void TfrmSmallEE::buildMenus()
{
    addOpenAndSaveAs("mnuSaveAs");
    connect(addFileMenuItem("mnuCheckerboard", QStringLiteral("Checkerboard")), &QAction::triggered, this,
            &TfrmSmallEE::mnuCheckerboardClick);
    connect(addFileMenuItem("mnuInvCheckerboard", QStringLiteral("Inverted Checkerboard")), &QAction::triggered, this,
            &TfrmSmallEE::mnuInvCheckerboardClick);
    fileMenu()->insertSeparator(fileMenu()->findChild<QAction*>(QStringLiteral("mnuClose")));

    // The small window has no Go To: the item is there and does nothing.
    editMenu_ = new QMenu(QStringLiteral("Edit"), this);
    editMenu_->setObjectName(QStringLiteral("mnuEdit"));
    editMenu_->addAction(QStringLiteral("Go To ..."))->setObjectName(QStringLiteral("mnuGoto"));
    addWindowMenu(editMenu_);
}

void TfrmSmallEE::Enable()
{
    // Clicks that arrived while the transfer ran are dropped, not run afterwards.
    BusyGuard::dropPendingInput();
    inert_ = false;
}

void TfrmSmallEE::btnReadOneClick()
{
    if (inert_)
        return;
    TransferRun run(*this);
    readByteAtByteAddress();
}

void TfrmSmallEE::btnReadClick()
{
    if (inert_)
        return;
    TransferRun run(*this);
    TransferSession session(*this, session_);
    const EepromTarget device = target();
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(device.bytes));
    const TransferEnd end = transfers().readAll(device, buffer, {}, session.stage(QStringLiteral("Reading")));
    if (session.cancelled(end, TransferKind::Read, addressDigits()))
        return;
    // The grid changes only when the whole device was read.
    if (end.code == Status::Ok)
        cells().setBytes(0, buffer);
    report(end.code);
}

void TfrmSmallEE::btnWriteOneClick()
{
    if (inert_)
        return;
    TransferRun run(*this);
    writeByteAtByteAddress();
}

void TfrmSmallEE::btnWriteClick()
{
    if (inert_)
        return;
    TransferRun run(*this);
    writeCycle = settings()->writeTimeMs() * 1000;
    const EepromTarget device = target();
    const int pageSize = settings()->pageSize();
    // Every cell is converted before the first page: a cell that is no number
    // stops the write before anything is sent, so the device is never half
    // written from a grid that cannot be written whole.
    const auto data = gridBytes();
    if (!data)
        return;
    TransferSession session(*this, session_);
    QString progress = QStringLiteral("  Writing");
    showProgress(progress);
    int block = 0;
    const TransferEnd end = transfers().writePages(
        device, pageSize, *data, writeCycle,
        [&](const EepromTransfers::PageDone& page) {
            if (page.block != block) {
                block = page.block;
                progress = QStringLiteral("  Writing");
            }
            // One dot for every 16 bytes written in this block.
            if (page.word % 16 == 0)
                progress += QStringLiteral(" .");
            showProgress(progress);
        },
        session.stage(QStringLiteral("Writing")));
    finishWriteAll(session, end);
}

void TfrmSmallEE::btnVerifyClick()
{
    BusyGuard guard(verifying_);
    if (!guard)
        return;
    TransferSession session(*this, session_);
    const StatusCode verified = Verify();
    if (!session.wasCancelled())
        report(verified == Status::Ok ? Status::VerifyOk : verified);
}

StatusCode TfrmSmallEE::Verify()
{
    // The last page of a Write All may still be programming.
    return verifyDevice(writeCycle);
}

}  // namespace tw
