// The main window.
#include "platform/linux/qt_main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QGroupBox>
#include <QIcon>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <cstdlib>

namespace zentrope {

namespace {

// Twips, turned into pixels by place.
struct Placement {
    int left, top, width, height; // twips, relative to the window or the frame
};

// The window's layout: client area 8040 x 6285 twips, controls in tab order.
constexpr int clientWidth = 8040;
constexpr int clientHeight = 6285;
// The list spans 120 to 7920 twips horizontally, leaving 120-twip margins in the 8040-twip client
// width.
constexpr Placement listPlacement{120, 630, 7800, 2535};
constexpr Placement framePlacement{120, 4260, 7800, 825};
// Relative to the frame's top-left corner, since the text box is a child of the frame.
constexpr Placement outputBoxPlacement{225, 300, 6660, 345}; // in the frame
constexpr Placement progressPlacement{120, 5760, 7800, 405};

// inFrame makes the frame the button's parent, so its placement is frame-relative.
struct ButtonLayout {
    PushButton button;
    const char* caption;
    Placement placement;
    bool inFrame;
};

// The order here decides nothing about tab order, which is set in the constructor; each PushButton
// value must be at least 1 and within m_buttons, since it indexes that array minus one.
constexpr ButtonLayout buttonLayouts[] = {
    {PushButton::BrowseOutput, "...", {6960, 300, 600, 345}, true},
    {PushButton::Help, "Help", {120, 120, 7800, 405}, false},
    {PushButton::AddFiles, "Add Publisher File(s)", {120, 3250, 3840, 405}, false},
    {PushButton::AddFolder, "Add All Publisher Files In Folder", {4080, 3250, 3840, 405}, false},
    {PushButton::StartExport, "Start Exporting to PDF", {120, 5220, 7800, 405}, false},
    {PushButton::ClearList, "Clear List", {120, 3760, 3840, 405}, false},
    {PushButton::LoadSamples, "Load Sample/Example Files", {4080, 3760, 3840, 405}, false},
};

constexpr const char* listToolTip
    = "Drag and drop files here. Double-click item to remove it. Move | line to right and out of window to reveal full names.";

// Every edge is converted separately, so rounding can make two adjacent controls differ by one
// pixel.
void place(QWidget* widget, const Placement& placement)
{
    widget->setGeometry(twipsToPixels(placement.left), twipsToPixels(placement.top), twipsToPixels(placement.width),
                        twipsToPixels(placement.height));
}

QFont arialBold(double points)
{
    QFont font("Arial");
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

} // namespace

QtMainWindow::QtMainWindow()
{
    setObjectName("Form1");
    // The size is fixed, so the twip layout never has to adapt to resizing.
    setFixedSize(twipsToPixels(clientWidth), twipsToPixels(clientHeight));
    setFont(arialBold(9));
    setAutoFillBackground(true);
    auto colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);
    setMouseTracking(true);

    m_list = new QtFileList(this);
    m_list->setObjectName("ListView1");
    m_list->setToolTip(listToolTip);
    m_list->setFont(arialBold(9));
    place(m_list, listPlacement);

    m_frame = new QGroupBox("Save Results To This Folder", this);
    m_frame->setObjectName("Frame2");
    m_frame->setMouseTracking(true);
    // The filter lets eventFilter report moves over the frame as a hover area.
    m_frame->installEventFilter(this);
    place(m_frame, framePlacement);

    m_outputFolder = new QLineEdit(m_frame);
    m_outputFolder->setObjectName("Text1");
    place(m_outputFolder, outputBoxPlacement);
    // textChanged fires for setOutputFolderText as well as for typing, so programmatic changes
    // also reach outputFolderChanged.
    connect(m_outputFolder, &QLineEdit::textChanged, this, [this] {
        if (m_events)
            m_events->outputFolderChanged();
    });

    for (const auto& layout : buttonLayouts) {
        auto* button = new QPushButton(layout.caption, layout.inFrame ? static_cast<QWidget*>(m_frame) : this);
        button->setObjectName(QString("PushButton%1").arg(static_cast<int>(layout.button)));
        button->setFont(arialBold(11.25));
        button->setMouseTracking(true);
        // Each button is watched for moves, and its own object name carries its enum value.
        button->installEventFilter(this);
        place(button, layout.placement);
        // The button's enum value is captured by value, so each lambda reports its own button.
        connect(button, &QPushButton::clicked, this, [this, which = layout.button] {
            if (m_events)
                m_events->clicked(which);
        });
        m_buttons[static_cast<std::size_t>(layout.button) - 1] = button;
    }

    m_progress = new QProgressBar(this);
    m_progress->setObjectName("ProgressBar1");
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(true);
    m_progress->setAlignment(Qt::AlignCenter);
    place(m_progress, progressPlacement);
    // Goes through setProgressText so the bar's format and m_progressText begin in step.
    setProgressText("Progress Bar");

    // Tab order of the layout table.
    QWidget* order[] = {m_list,
                        m_outputFolder,
                        pushButton(PushButton::BrowseOutput),
                        pushButton(PushButton::Help),
                        m_progress,
                        pushButton(PushButton::AddFiles),
                        pushButton(PushButton::AddFolder),
                        pushButton(PushButton::StartExport),
                        pushButton(PushButton::ClearList),
                        pushButton(PushButton::LoadSamples)};
    // Chains neighbours: ten widgets give nine setTabOrder calls.
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
}

void QtMainWindow::setEvents(MainWindowEvents* events)
{
    m_events = events;
    // The list gets the same pointer, so list events and window events go to one receiver.
    m_list->setEvents(events);
}

QPushButton* QtMainWindow::pushButton(PushButton button) const
{
    return m_buttons[static_cast<std::size_t>(button) - 1];
}

void QtMainWindow::setCaption(const std::string& caption)
{
    setWindowTitle(QString::fromStdString(caption));
}

std::string QtMainWindow::caption() const
{
    return windowTitle().toStdString();
}

void QtMainWindow::setProgramIcon()
{
    setWindowIcon(QIcon(":/zentrope/program-icon.png"));
}

Status QtMainWindow::applySkin(const std::string& styleSheetPath)
{
    QFile file(QString::fromStdString(styleSheetPath));
    // An unreadable file fails before any palette is changed.
    if (!file.open(QIODevice::ReadOnly))
        return failure("The skin \"" + styleSheetPath + "\" cannot be read: " + file.errorString().toStdString() + ".");
    // Window and frame take the button-face colour under a skin; the skin's
    // style sheet then decides the rest.
    auto buttonFace = QApplication::palette().color(QPalette::Button);
    for (QWidget* widget : {static_cast<QWidget*>(this), static_cast<QWidget*>(m_frame)}) {
        auto colours = widget->palette();
        colours.setColor(QPalette::Window, buttonFace);
        widget->setPalette(colours);
    }
    // The palette is set first, so the style sheet can still override those colours.
    setStyleSheet(QString::fromUtf8(file.readAll()));
    return {};
}

Status QtMainWindow::loadMouseIcon(const std::string& cursorPath)
{
    QPixmap image(QString::fromStdString(cursorPath));
    if (image.isNull())
        return failure("The cursor \"" + cursorPath + "\" cannot be read.");
    // The hotspot is the image's top-left corner.
    m_mouseIcon = QCursor(image, 0, 0);
    return {};
}

MousePointer QtMainWindow::pointer() const
{
    return m_pointer;
}

void QtMainWindow::setPointer(MousePointer pointer)
{
    // The requested pointer is recorded even when Custom falls back to the arrow for lack of a
    // loaded icon.
    m_pointer = pointer;
    switch (pointer) {
    case MousePointer::Default:
        unsetCursor();
        break;
    case MousePointer::Arrow:
        setCursor(Qt::ArrowCursor);
        break;
    case MousePointer::Hourglass:
        setCursor(Qt::WaitCursor);
        break;
    case MousePointer::Custom:
        setCursor(m_mouseIcon.value_or(QCursor(Qt::ArrowCursor)));
        break;
    }
}

std::string QtMainWindow::outputFolderText() const
{
    return m_outputFolder->text().toStdString();
}

void QtMainWindow::setOutputFolderText(const std::string& text)
{
    m_outputFolder->setText(QString::fromStdString(text));
}

int QtMainWindow::progressValue() const
{
    return m_progress->value();
}

void QtMainWindow::setProgressValue(int percent)
{
    m_progress->setValue(percent);
}

std::string QtMainWindow::progressText() const
{
    return m_progressText.toStdString();
}

void QtMainWindow::setProgressText(const std::string& text)
{
    m_progressText = QString::fromStdString(text);
    // The bar's format is a pattern; a literal "%" must be doubled.
    m_progress->setFormat(QString(m_progressText).replace("%", "%%"));
}

FileListControl& QtMainWindow::fileList()
{
    return *m_list;
}

int QtMainWindow::screenPointerY() const
{
    // Global screen coordinates, not window ones.
    return QCursor::pos().y();
}

bool QtMainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove && m_events) {
        // Buttons are found by comparing the watched object against the button array.
        bool overButton = std::find(m_buttons.begin(), m_buttons.end(), watched) != m_buttons.end();
        // A move that a child ignored reaches its parent too; only the
        // control under the pointer counts.
        auto* move = static_cast<QMouseEvent*>(event);
        if (overButton)
            m_events->mouseMoved(HoverArea::Button);
        else if (watched == m_frame && !m_frame->childAt(move->position().toPoint()))
            m_events->mouseMoved(HoverArea::Frame);
    }
    // The base filter lets every event go on to its target.
    return QWidget::eventFilter(watched, event);
}

void QtMainWindow::mouseMoveEvent(QMouseEvent* event)
{
    // The background counts only where no child widget lies under the pointer.
    if (m_events && !childAt(event->position().toPoint()))
        m_events->mouseMoved(HoverArea::Background);
    QWidget::mouseMoveEvent(event);
}

void QtMainWindow::closeEvent(QCloseEvent*)
{
    // Closing ends the program at once, also inside a long operation: every
    // setting is already on disk, and the stand-ins end with their client.
    std::_Exit(0);
}

} // namespace zentrope
