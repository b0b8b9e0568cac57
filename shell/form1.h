// The main window's logic: every event the window reports is handed to the
// command that answers it. The window itself (platform/) only shows.
#pragma once

#include "filelist/item_reordering.h"
#include "export/export_run.h"
#include "platform/platform.h"

namespace zentrope {

class Form1 final : public MainWindowEvents {
public:
    explicit Form1(Platform& platform);

    void load() override;
    void clicked(PushButton button) override;
    void mouseMoved(HoverArea area) override;
    void outputFolderChanged() override;

    void listDoubleClicked() override;
    void listKeyDown(int keyCode) override;
    void listPressed() override;
    void listItemClicked() override;
    void listMouseMoved(int x, int y) override;
    void listReleased() override;

    bool acceptsDrop(const std::optional<std::vector<std::string>>& paths) override;
    void dropped(const std::vector<std::string>& paths) override;

private:
    void PushButton3_Click();

    Platform& m_platform;
    ItemReordering m_reordering;
    ExportState m_export;
};

} // namespace zentrope
