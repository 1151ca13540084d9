/*
 * Shows help panels in a Qt window on behalf of a frame. Libraries are loaded first with
 * addLibraries(); show() then asks the frame for a panel id by HM_QUERY_KEYS_HELP, which an
 * IHelpHandler attached there can answer, and showPanel() looks that id up and displays the text.
 * The viewer is created on first use, kept for later panels and deleted with the help window.
 */
#include "ui/ihelp.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <sstream>

#include "help/helplibrary.h"
#include "os/codepage.h"
#include "os/fpu.h"
#include "pm/win.h"
#include "ui/iexception.h"
#include "ui/iframe.h"

namespace {

// The help instance lives in a window of its own, hidden, a child of the
// frame it serves, so that it goes with the frame.
constexpr unsigned long helpInstanceId = 0xFFFF;

}  // namespace

IHelpWindow::IHelpWindow(unsigned long helpTableId, IFrameWindow* associated)
    : helpTableId_(helpTableId), associated_(associated)
{
    HWND hwnd = WinCreateWindow(associated ? associated->handle() : nullptr, WC_CANVAS, "", 0, 0, 0,
                                0, 0, nullptr, nullptr, helpInstanceId, nullptr, nullptr);
    startHandlingEventsFor(hwnd);
}

IHelpWindow::~IHelpWindow()
{
    // Guards the Qt code that runs while the viewer is deleted; the viewer is still null if no
    // panel was ever shown.
    ToolkitFloatingPoint toolkit;
    delete viewer_;
}

IHelpWindow& IHelpWindow::addLibraries(const char* names)
{
    // Null names count as an empty list and add nothing.
    std::istringstream list(names ? names : "");
    std::string name;
    while (list >> name) {
        std::optional<HelpLibrary> library = HelpLibrary::load(name);
        // Libraries named before the failing one have already been added and stay.
        if (!library)
            throw IAccessError("help library " + name + " cannot be read");
        libraries_.push_back(std::make_unique<HelpLibrary>(std::move(*library)));
    }
    return *this;
}

IHelpWindow& IHelpWindow::setTitle(const char* title)
{
    title_ = title;
    return *this;
}

IString IHelpWindow::title() const
{
    return title_;
}

IHelpWindow& IHelpWindow::show(RequestType)
{
    unsigned long panel = 0;
    // Without a valid frame the panel stays 0, which ends in the alarm below just as an unknown
    // panel does.
    if (associated_ && associated_->isValid())
        panel = LONGFROMMR(WinSendMsg(associated_->handle(), HM_QUERY_KEYS_HELP, nullptr, nullptr));
    if (!panel || !showPanel(panel))
        WinAlarm(HWND_DESKTOP, WA_WARNING);
    return *this;
}

bool IHelpWindow::showPanel(unsigned long panelId)
{
    const HelpPanel* panel = nullptr;
    // The libraries are searched in the order they were added, so the first one wins when two hold
    // the same id.
    for (const auto& library : libraries_)
        if ((panel = library->panel(panelId)))
            break;
    // Leaving here keeps the viewer and the last shown id as they were.
    if (!panel)
        return false;
    ToolkitFloatingPoint toolkit;
    if (!viewer_) {
        // The viewer has no Qt parent, so this object must delete it; the layout and the text
        // field go with the viewer.
        viewer_ = new QWidget(nullptr, Qt::Window);
        auto* layout = new QVBoxLayout(viewer_);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* text = new QPlainTextEdit(viewer_);
        text->setReadOnly(true);
        text->setObjectName(QStringLiteral("helpText"));
        QFont font(QStringLiteral("DejaVu Sans Mono"));
        font.setPixelSize(12);
        text->setFont(font);
        layout->addWidget(text);
        viewer_->resize(600, 460);
    }
    // The title is in code page 437 and must be converted, while the panel's strings are taken as
    // UTF-8. A title "Help" and a panel "Keys" give "Help - Keys"; with an empty title the caption
    // is just "Keys".
    QString heading = QString::fromStdString(cp437ToUtf8(title_.str()));
    QString title = QString::fromStdString(panel->title);
    viewer_->setWindowTitle(heading.isEmpty() ? title : heading + QStringLiteral(" - ") + title);
    viewer_->findChild<QPlainTextEdit*>()->setPlainText(QString::fromStdString(panel->text));
    viewer_->show();
    viewer_->raise();
    shownPanel_ = panelId;
    return true;
}

bool IHelpHandler::dispatchEvent(IEvent& event)
{
    if (event.eventId() != HM_QUERY_KEYS_HELP)
        return false;
    // The event is passed on itself, not as a copy, so the panel id set as its result reaches
    // show() directly.
    return keysHelpId(event);
}
