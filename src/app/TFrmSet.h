#pragma once

#include "ui/Form.h"

class QCheckBox;
class QPushButton;

// "Configuration": start with the session, close to the tray, and the two
// whole-database copies.
class TFrmSet : public ui::Form {
    Q_OBJECT
public:
    explicit TFrmSet(QWidget* parent = nullptr);

    QCheckBox* startup = nullptr;
    QCheckBox* ctray = nullptr;
    QPushButton* BitBtn2 = nullptr;  // "Export Korvane DB"
    QPushButton* BitBtn1 = nullptr;  // "Import Korvane DB"
    QPushButton* Button1 = nullptr;  // "Apply"

    void Button1Click();
    void BitBtn2Click();
    void BitBtn1Click();

protected:
    void FormShow() override;
};
