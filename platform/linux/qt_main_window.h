// The main window: its controls at the positions of the window's layout
// table, the pointer that doubles as the busy flag, and the forwarding of
// clicks, moves and changes to the program's logic.
#pragma once

#include "platform/controls.h"
#include "platform/linux/qt_file_list.h"

#include <QCursor>
#include <QWidget>
#include <array>

class QGroupBox;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace zentrope {

class QtMainWindow final : public QWidget, public MainWindowControl {
public:
    QtMainWindow();

    void setEvents(MainWindowEvents* events);

    void setCaption(const std::string& caption) override;
    std::string caption() const override;
    void setProgramIcon() override;
    Status applySkin(const std::string& styleSheetPath) override;
    Status loadMouseIcon(const std::string& cursorPath) override;
    MousePointer pointer() const override;
    void setPointer(MousePointer pointer) override;
    std::string outputFolderText() const override;
    void setOutputFolderText(const std::string& text) override;
    int progressValue() const override;
    void setProgressValue(int percent) override;
    std::string progressText() const override;
    void setProgressText(const std::string& text) override;
    FileListControl& fileList() override;
    int screenPointerY() const override;

    /// The push button that raises the click of `button`, for tests that
    /// drive the window as a user would.
    QPushButton* pushButton(PushButton button) const;
    QtFileList* fileListWidget() const { return m_list; }
    QLineEdit* outputFolderBox() const { return m_outputFolder; }
    QGroupBox* outputFrame() const { return m_frame; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    MainWindowEvents* m_events = nullptr;
    QtFileList* m_list;
    QGroupBox* m_frame;
    QLineEdit* m_outputFolder;
    QProgressBar* m_progress;
    std::array<QPushButton*, 7> m_buttons{};
    MousePointer m_pointer = MousePointer::Default;
    std::optional<QCursor> m_mouseIcon;
    QString m_progressText;
};

} // namespace zentrope
