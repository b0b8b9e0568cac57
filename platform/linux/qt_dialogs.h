// Message boxes, the input box and the file and folder dialogs, modal to the
// main window.
#pragma once

#include "platform/controls.h"

class QWidget;

namespace zentrope {

class QtDialogs final : public Dialogs {
public:
    explicit QtDialogs(QWidget* owner);

    void setApplicationTitle(const std::string& title) override;
    std::string applicationTitle() const override;
    MessageAnswer messageBox(const std::string& text, MessageButtons buttons, MessageIcon icon,
                             const std::optional<std::string>& title) override;
    std::string inputBox(const std::string& prompt, const std::string& defaultAnswer) override;
    ChosenFiles chooseFiles(const std::string& title, const std::string& filterDescription, const std::string& filterPattern) override;
    std::string browseForFolder(const std::string& title, const std::string& startFolder) override;

private:
    QWidget* m_owner;
    std::string m_applicationTitle;
};

/// Turns CR LF and lone CR line breaks into the newlines Qt shows.
std::string withNewlines(const std::string& text);

} // namespace zentrope
