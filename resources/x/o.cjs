/* The default skin: a calm blue-grey look for the main window. */
QWidget#Form1 {
    background-color: #eef2f6;
}
QPushButton {
    color: #ffffff;
    background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #2f6ea5, stop:1 #1f4e79);
    border: 1px solid #173b5c;
    border-radius: 4px;
    padding: 2px 8px;
}
QPushButton:hover {
    background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #3a80bd, stop:1 #245a8b);
}
QPushButton:pressed {
    background-color: #173b5c;
}
QPushButton#PushButton2 {
    background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #e0483f, stop:1 #b32a22);
    border-color: #8c1f19;
}
QPushButton#PushButton2:hover {
    background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ea5a51, stop:1 #c2332b);
}
QGroupBox#Frame2 {
    background-color: #eef2f6;
    border: 1px solid #9fb3c8;
    border-radius: 4px;
    margin-top: 8px;
    color: #1f4e79;
}
QGroupBox#Frame2::title {
    subcontrol-origin: margin;
    left: 8px;
    padding: 0 3px;
}
QLineEdit {
    background: #ffffff;
    border: 1px solid #9fb3c8;
    border-radius: 3px;
    padding: 1px 4px;
    selection-background-color: #2f6ea5;
}
QTreeWidget#ListView1 {
    background: #ffffff;
    alternate-background-color: #f5f8fb;
    border: 1px solid #9fb3c8;
    selection-background-color: #2f6ea5;
    selection-color: #ffffff;
}
QHeaderView::section {
    background-color: #dde6ef;
    color: #1f4e79;
    border: none;
    border-right: 1px solid #9fb3c8;
    padding: 3px 6px;
}
QProgressBar#ProgressBar1 {
    background: #ffffff;
    border: 1px solid #9fb3c8;
    border-radius: 4px;
    color: #1f4e79;
    text-align: center;
}
QProgressBar#ProgressBar1::chunk {
    background-color: #8fc06f;
    border-radius: 3px;
}
