#include "memory/large_ee.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMenu>

#include "memory/goto_dialog.h"
#include "memory/memory_grid.h"
#include "widgets/busy_guard.h"

namespace tw {

namespace {

const EepromProgrammer::Kind& largeKind()
{
    static const EepromProgrammer::Kind kind{
        EepromWindow::Large,
        "mnu4Kx8",
        {"edtFillFrom", "edtFillTo", "edtFillWith", "edtCopyStart", "edtCopyEnd", "edtTargetStart", "edtTargetEnd"},
        TabTidy::Large,
        "clMaroon",
        false,
    };
    return kind;
}

// How often the views hear of the bytes a Read All streamed into the grid (and
// are painted with them): on the wire a 64 KB read takes about six seconds, and
// telling them after every byte would cost more than the read.
constexpr qint64 kRepaintEveryMs = 100;

}  // namespace

TfrmEEPROM::TfrmEEPROM(AppContext& context, QWidget* parent) : EepromProgrammer(context, largeKind(), parent)
{
    setObjectName(QStringLiteral("frmEEPROM"));
    buildMenus();
}

TfrmEEPROM::~TfrmEEPROM() = default;

void TfrmEEPROM::buildMenus()
{
    addOpenAndSaveAs("mnuEESaveAs");

    editMenu_ = new QMenu(QStringLiteral("Edit"), this);
    editMenu_->setObjectName(QStringLiteral("mnuEdit"));
    auto addEdit = [&](const char* name, const QString& caption, void (TfrmEEPROM::*slot)()) {
        QAction* action = editMenu_->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, slot);
    };
    addEdit("mnuGoto", QStringLiteral("Go To Byte ..."), &TfrmEEPROM::mnuGotoClick);
    addEdit("mnuCheckerboard", QStringLiteral("Fill with Checkerboard Pattern"), &TfrmEEPROM::mnuCheckerboardClick);
    addEdit("mnuInvCheckerboard", QStringLiteral("Fill with Inverted Checkerboard Pattern"),
            &TfrmEEPROM::mnuInvCheckerboardClick);
    addWindowMenu(editMenu_);
}

void TfrmEEPROM::Disable()
{
    inert_ = true;
    grid()->setHexGridEnabled(false);
}

void TfrmEEPROM::Enable()
{
    // Clicks that arrived while the transfer ran are dropped, not run afterwards.
    BusyGuard::dropPendingInput();
    inert_ = false;
    grid()->setHexGridEnabled(true);
}

void TfrmEEPROM::btnReadOneClick()
{
    BusyGuard guard(readingOne_);
    if (!guard)
        return;
    TransferRun run(*this);
    // The screen is brought up to date before the bus is busy; clicks waiting
    // meanwhile are not run in the middle of this one.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    readByteAtByteAddress();
}

void TfrmEEPROM::btnReadClick()
{
    if (inert_)
        return;
    TransferRun run(*this);
    TransferSession session(*this, session_);
    showProgress(QStringLiteral(" Reading EEPROM...please wait"));
    const EepromTarget device = target();
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(device.bytes));
    QElapsedTimer sinceRepaint;
    sinceRepaint.start();
    // Each byte goes into its cells as it arrives, so a read that fails or is
    // cancelled keeps what came before; the session paints the views.
    const TransferEnd end = transfers().readAll(
        device, buffer,
        [&](int address, std::uint8_t byte) {
            cells().streamByte(address, byte);
            if (address % 256 == 0 && sinceRepaint.elapsed() >= kRepaintEveryMs) {
                cells().flushStream();
                sinceRepaint.restart();
            }
        },
        session.stage(QStringLiteral("Reading")));
    cells().flushStream();
    if (!session.cancelled(end, TransferKind::Read, addressDigits()))
        report(end.code);
}

void TfrmEEPROM::btnWriteOneClick()
{
    BusyGuard guard(writingOne_);
    if (!guard)
        return;
    TransferRun run(*this);
    writeByteAtByteAddress();
}

void TfrmEEPROM::btnWriteClick()
{
    if (inert_)
        return;
    TransferRun run(*this);
    const EepromTarget device = target();
    const int pageSize = settings()->pageSize();
    // Taken anew by every Write All: nothing of it is kept for later.
    const std::int32_t delayMicros = settings()->writeTimeMs() * 1000;
    // Every cell is converted before the first page, so the device is never
    // half written from a grid that cannot be written whole.
    const auto data = gridBytes();
    if (!data)
        return;
    TransferSession session(*this, session_);
    QString progress = QStringLiteral("  Writing");
    showProgress(progress);
    // About sixteen dots over the whole device, the first after page 0.
    const int pages = pageSize > 0 ? device.bytes / pageSize : 0;
    const int dotEvery = std::max(1, pages / 16);
    const TransferEnd end = transfers().writePages(
        device, pageSize, *data, delayMicros,
        [&](const EepromTransfers::PageDone& page) {
            if (page.page % dotEvery == 0) {
                progress += QStringLiteral(" .");
                showProgress(progress);
            }
        },
        session.stage(QStringLiteral("Writing")));
    finishWriteAll(session, end);
}

void TfrmEEPROM::btnVerifyClick()
{
    BusyGuard guard(verifying_);
    if (!guard)
        return;
    // A whole-device read: it runs as a transfer, hourglass and all.
    TransferRun run(*this);
    TransferSession session(*this, session_);
    const StatusCode verified = Verify();
    if (!session.wasCancelled())
        report(verified == Status::Ok ? Status::VerifyOk : verified);
}

StatusCode TfrmEEPROM::Verify()
{
    // Write All waits the write time after every page, the last one included,
    // so there is no write cycle left to wait for here.
    return verifyDevice(std::nullopt);
}

void TfrmEEPROM::mnuGotoClick()
{
    (void)TfrmGoTo::showFor(*grid(), size().maxAddress(), *context().prompter);
}

}  // namespace tw
