#pragma once

#include "core/CsvFormats.h"
#include "core/CsvReader.h"
#include "core/ImportPlan.h"
#include "ui/Form.h"

#include <QString>
#include <array>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QTreeWidget;
namespace ui {
class BottomPanel;
class FlatButton;
}  // namespace ui

// "Import from another password manager": what a CSV file holds and where
// its credentials would go, shown before anything is stored. A file whose
// columns are not recognised first has the person say which column holds
// what. Hands back the plan to store.
class CsvImportWindow : public ui::Form {
    Q_OBJECT
public:
    explicit CsvImportWindow(QWidget* parent = nullptr);

    struct Request {
        QString fileName;
        core::CsvTable table;
        QString userName;
        QString openKeyId;  // empty when no key file is open
    };
    // Shows the preview application-modal; nothing when the person cancels
    // or the session ends meanwhile.
    std::optional<core::ImportPlan> ask(Request request);

    // Rows the preview lists at most.
    static constexpr int previewRows = 20;

protected:
    void onShown() override;
    void onResized() override;

private:
    // The mapped fields, in the order their choices are shown.
    static constexpr std::array<core::CsvField, 6> mappedFields = {core::CsvField::User, core::CsvField::Password,
                                                                   core::CsvField::Url,  core::CsvField::Title,
                                                                   core::CsvField::Notes, core::CsvField::Group};

    QWidget* buildColumns();
    QWidget* buildDestination();
    QWidget* buildSummary();
    QWidget* buildPreview();
    void buildBar();

    void showFile();
    void offerColumns();
    // The columns changed: the rows are read again.
    void readRows();
    void offerDestinations();
    // Where the rows go changed: planned again.
    void plan();
    void showPlan();
    core::CsvLayout chosenLayout() const;

    Request request_;
    std::optional<core::CsvFormat> format_;
    core::CsvRecords records_;
    std::optional<core::ImportGround> ground_;
    core::ImportPlan plan_;
    bool destinationChosen_ = false;  // by the person, in this showing

    QWidget* content_ = nullptr;
    ui::BottomPanel* bar_ = nullptr;
    QLabel* fileSummary_ = nullptr;
    QGroupBox* columnsBox_ = nullptr;
    std::array<QComboBox*, mappedFields.size()> columnChoices_{};
    QRadioButton* intoOpenKeyFile_ = nullptr;
    QRadioButton* keepGroups_ = nullptr;
    QCheckBox* keepDuplicates_ = nullptr;
    QTreeWidget* targetList_ = nullptr;
    QLabel* storedCounts_ = nullptr;
    QLabel* skippedCounts_ = nullptr;
    QTreeWidget* previewList_ = nullptr;
    ui::FlatButton* cancelButton_ = nullptr;
    ui::FlatButton* importButton_ = nullptr;
};
