// Message boxes, the input box and the file and folder dialogs.
#include "platform/linux/qt_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QInputDialog>
#include <QMessageBox>

namespace zentrope {

// "a\r\nb\rc" becomes "a\nb\nc": a CR LF pair is collapsed into one newline by skipping the LF,
// and a lone LF is kept as it is.
std::string withNewlines(const std::string& text)
{
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            result += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

/// Every spelling of the pattern in upper and lower case letters.
static QStringList letterCaseVariants(const QString& pattern)
{
    // Starts from one empty spelling and, for each character with distinct cases, doubles the
    // list, so "*.pub" gives 8 variants from "*.pub" to "*.PUB"; the count grows as 2 to the power
    // of the number of letters.
    QStringList variants{QString()};
    for (QChar character : pattern) {
        QStringList next;
        for (const auto& variant : variants) {
            next << variant + character.toLower();
            if (character.toUpper() != character.toLower())
                next << variant + character.toUpper();
        }
        variants = next;
    }
    return variants;
}

QtDialogs::QtDialogs(QWidget* owner) : m_owner(owner)
{ }

void QtDialogs::setApplicationTitle(const std::string& title)
{
    // The stored title is the default caption for messageBox and the only one for inputBox.
    m_applicationTitle = title;
    QApplication::setApplicationDisplayName(QString::fromStdString(title));
}

std::string QtDialogs::applicationTitle() const
{
    return m_applicationTitle;
}

MessageAnswer QtDialogs::messageBox(const std::string& text, MessageButtons buttons, MessageIcon icon,
                                    const std::optional<std::string>& title)
{
    // Only Warning shows an icon; YesNo gives Yes and No buttons, and every other value gives Ok;
    // a missing title falls back to the application title.
    QMessageBox box(icon == MessageIcon::Warning ? QMessageBox::Warning : QMessageBox::NoIcon,
                    QString::fromStdString(title.value_or(m_applicationTitle)), QString::fromStdString(withNewlines(text)),
                    buttons == MessageButtons::YesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, m_owner);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    // Any result other than Yes or No is reported as Ok.
    default:
        return MessageAnswer::Ok;
    }
}

std::string QtDialogs::inputBox(const std::string& prompt, const std::string& defaultAnswer)
{
    bool confirmed = false;
    auto answer = QInputDialog::getText(m_owner, QString::fromStdString(m_applicationTitle), QString::fromStdString(withNewlines(prompt)),
                                        QLineEdit::Normal, QString::fromStdString(defaultAnswer), &confirmed);
    // Cancelling gives an empty string, the same as confirming an empty answer.
    return confirmed ? answer.toStdString() : std::string();
}

ChosenFiles QtDialogs::chooseFiles(const std::string& title, const std::string& filterDescription, const std::string& filterPattern)
{
    QFileDialog dialog(m_owner, QString::fromStdString(title));
    // The model lookup below needs the widget dialog; a native dialog has no QFileSystemModel
    // child to find.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilter(QString::fromStdString(filterDescription));
    // The dialog matches patterns with the file system's letter case; names
    // such as REPORT.PUB must show as well, so its model gets every variant.
    if (auto* model = dialog.findChild<QFileSystemModel*>())
        model->setNameFilters(letterCaseVariants(QString::fromStdString(filterPattern)));
    // Cancelling returns an empty ChosenFiles with no names and no folder.
    if (dialog.exec() != QDialog::Accepted)
        return {};
    auto paths = dialog.selectedFiles();
    ChosenFiles chosen;
    for (const auto& path : paths) {
        QFileInfo file(path);
        // The folder is taken from the first selected path only.
        if (chosen.names.empty())
            chosen.folder = file.absolutePath().toStdString();
        chosen.names.push_back(file.fileName().toStdString());
    }
    return chosen;
}

std::string QtDialogs::browseForFolder(const std::string& title, const std::string& startFolder)
{
    // Cancelling gives an empty string.
    return QFileDialog::getExistingDirectory(m_owner, QString::fromStdString(title), QString::fromStdString(startFolder)).toStdString();
}

} // namespace zentrope
