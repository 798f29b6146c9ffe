#pragma once

#include "model/calibration_fields.h"
#include "model/memory_table.h"

#include <functional>

namespace velmora {

class MemoryTableModel;

// TRANSITIONAL: the memory table model as the text-grid interface and the calibration fields
// that the charger commands and the memory file still speak. What they put in goes into the
// model; rows they add and calibration values they set are their own reference, as a read's and
// a load's are. Goes once those callers take the typed settings.
class ModelMemoryTable : public MemoryTable, public CalibrationFields {
public:
    // `currentRow` gives the table row of the view's current cell (0 for none).
    ModelMemoryTable(MemoryTableModel &model, std::function<int()> currentRow)
        : m_model(model), m_currentRow(std::move(currentRow)) {}

    int Rows() const override;
    void SetRows(int rows) override;
    void AddItem(const QString &text) override;
    QString TextMatrix(int row, int column) const override;
    void SetTextMatrix(int row, int column, const QString &text) override;
    int Row() const override;

    QString mACalibration() const override;
    void setMACalibration(const QString &text) override;
    QString mVCalibration() const override;
    void setMVCalibration(const QString &text) override;

private:
    MemoryTableModel &m_model;
    std::function<int()> m_currentRow;
};

} // namespace velmora
