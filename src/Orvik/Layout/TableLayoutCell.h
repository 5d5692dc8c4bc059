// The table layout: places its children in rows and columns. Every column is as wide as its
// widest cell and every row as high as its highest, unless the row has a fixed height or a height
// given as a fraction of the table. The skin's TABLE and TABLE_ROW elements and the forms of the
// settings panes use it. Fixed positions and flex of the children's options are not used here.
#pragma once

#include "Orvik/Core/DynamicVector.h"
#include "Orvik/Layout/BaseGroupLayoutCell.h"

#include <list>

namespace Orvik::Layout {

class ITableLayoutRow {
public:
    // Asks the owning table to remove this row, which deletes it.
    virtual void Remove() = 0;
    virtual ~ITableLayoutRow() = default;
};

class CTableLayoutCell : public CBaseGroupLayoutCell {
public:
    // How a row's height is found: both -1 for a row that follows its cells.
    class CRowOptions {
    public:
        CRowOptions() = default;
        CRowOptions(float heightFraction, int fixedHeight) : heightFraction(heightFraction), fixedHeight(fixedHeight) {}

        // 0 or more: this fraction of the table's inner height (applied when arranging).
        float heightFraction = -1.0f;
        // 0 or more: the row's height in pixels; wins over the fraction.
        int fixedHeight = -1;
    };

    CTableLayoutCell(int horizontalMargin, int verticalMargin, int horizontalSpacing, int verticalSpacing);
    // Disables layout on every cell, then clears the table.
    ~CTableLayoutCell() override;

    // Inserts a row at the row insert position; it becomes the current row, and AddCell fills it
    // from its end. The table owns the row.
    ITableLayoutRow* AddRow(const CRowOptions& options);
    // Adds to the current row; without one (no rows, or the row insert position at the first
    // row) nothing is added and the result is null.
    ILayoutOptions* AddCell(ILayoutCell* cell, const CLayoutOptions& options, bool owned) override;
    // A cell that the table does not hold is ignored.
    void RemoveCell(ILayoutCell* cell, bool deleteIfOwned) override;
    // Makes the row holding the cell current and inserts behind the cell; null: at the beginning
    // of the current row; a cell that the table does not hold moves both positions to the end.
    void SetInsertPosition(ILayoutCell* after) override;
    ILayoutCell* GetInsertPosition() const override;
    // Deletes every row with its owned cells; the children's own cells are not emptied.
    void ClearCells() override;
    // Stores the flag (laying the table out when it turns on), then passes it to every cell.
    void SetLayoutEnabled(bool enabled) override;
    void MeasureContent(bool updateChildren) override;
    void Arrange(const Core::C2DPoint& origin) override;

    // Deletes the row when the table holds it; both insert positions then go to the end.
    virtual void RemoveRow(ITableLayoutRow* row);
    // Later AddRow calls insert behind that row and AddCell fills its end; null, or a row that
    // the table does not hold: new rows go to the beginning and AddCell has no row until then.
    virtual void SetInsertRow(ITableLayoutRow* row);
    // The current row; null without rows or when the row insert position is at the first row.
    virtual ITableLayoutRow* GetInsertRow() const;

    // Column count := the largest number of cells of a row (invisible ones included).
    void UpdateColumnCount();
    int GetColumnCount() const { return m_columnCount; }
    int GetRowCount() const { return m_rowCount; }

private:
    class CRow : public virtual ITableLayoutRow {
    public:
        CRow(CTableLayoutCell* table, const CRowOptions& options) : options(options), table(table) {}
        // Stops listening to its cells' options and deletes its owned cells.
        ~CRow() override;
        void Remove() override { table->RemoveRow(this); }

        bool HasFixedHeight() const { return options.fixedHeight >= 0; }
        bool HasFraction() const { return options.heightFraction >= 0.0f; }

        std::list<CEntry> entries; // in column order
        CRowOptions options;
        int cellCount = 0;
        CTableLayoutCell* table; // the owner
    };
    using CRows = std::list<CRow*>;

    CRow* GetCurrentRow() const;
    void MoveInsertPositionsToEnd();
    // Gives cells sized as fractions and rows sized as fractions their sizes; reports whether
    // anything was set.
    bool ApplyFractions();
    void PlaceCells();

    int m_horizontalSpacing;
    int m_verticalSpacing;
    int m_columnCount = 0;
    int m_rowCount = 0;
    Core::TNCDynamicVector<int> m_columnWidths;
    Core::TNCDynamicVector<int> m_rowHeights;
    CRows m_rows; // owned
    // In the current row's entries; meaningful only while there is a current row.
    std::list<CEntry>::iterator m_cellInsertPosition;
    CRows::iterator m_rowInsertPosition; // the row in front of it is the current row
};

} // namespace Orvik::Layout
