// The table layout: rows and their cells, the row and cell insert positions, and the measuring
// and arranging of columns and rows.
#include "Orvik/Layout/TableLayoutCell.h"

#include <algorithm>

namespace Orvik::Layout {

// Keeps the children as a list of rows, each with its own list of entries, and lays them out
// through two shared arrays, the column widths and the row heights. Adding or removing rows and
// cells brings the counts up to date before UpdateLayout is called. MeasureContent fills the
// arrays; Arrange turns fractions into pixels, measures again if that set anything, and lets
// PlaceCells walk the rows in the same order. The arrays describe the table only while their sizes
// match the counts, which Arrange checks first.
CTableLayoutCell::CRow::~CRow() {
    for (CEntry& entry : entries)
        table->ReleaseEntry(entry, true);
}

CTableLayoutCell::CTableLayoutCell(int horizontalMargin, int verticalMargin, int horizontalSpacing, int verticalSpacing)
    : CBaseGroupLayoutCell(horizontalMargin, verticalMargin), m_horizontalSpacing(horizontalSpacing),
      m_verticalSpacing(verticalSpacing), m_rowInsertPosition(m_rows.end()) {}

// With their layout off, cells that change while the rows are being deleted are only marked dirty
// and not laid out.
CTableLayoutCell::~CTableLayoutCell() {
    for (CRow* row : m_rows)
        for (CEntry& entry : row->entries)
            if (entry.cell != nullptr)
                entry.cell->SetLayoutEnabled(false);
    CTableLayoutCell::ClearCells();
}

// The current row is not stored but derived: it is the row in front of the insert position. An
// empty list gives null as well, because its begin and end are equal.
CTableLayoutCell::CRow* CTableLayoutCell::GetCurrentRow() const {
    if (m_rowInsertPosition == m_rows.begin())
        return nullptr;
    return *std::prev(CRows::const_iterator(m_rowInsertPosition));
}

// Without rows the cell position keeps its old value, which is harmless only because callers ask
// for the current row before they use it.
void CTableLayoutCell::MoveInsertPositionsToEnd() {
    m_rowInsertPosition = m_rows.end();
    if (!m_rows.empty())
        m_cellInsertPosition = m_rows.back()->entries.end();
}

// With rows A and B and the position between them, a new row C gives A, C, B, and the next AddRow
// inserts between C and B.
ITableLayoutRow* CTableLayoutCell::AddRow(const CRowOptions& options) {
    CRow* row = new CRow(this, options);
    m_rows.insert(m_rowInsertPosition, row); // the insert position stays behind the new row
    m_cellInsertPosition = row->entries.end();
    ++m_rowCount;
    UpdateLayout();
    return row;
}

ILayoutOptions* CTableLayoutCell::AddCell(ILayoutCell* cell, const CLayoutOptions& options, bool owned) {
    CRow* row = GetCurrentRow();
    if (cell == nullptr || row == nullptr)
        return nullptr;
    // List nodes do not move, so the returned pointer to the options stays valid while other cells
    // come and go.
    const std::list<CEntry>::iterator added = row->entries.emplace(m_cellInsertPosition, cell, options, owned);
    // The parent link must be in place before the layout runs, since a cell hands a size change to
    // its parent.
    cell->SetParent(this);
    ++row->cellCount;
    // Only this row grew, so comparing with its count is enough; no recount over all rows is
    // needed.
    m_columnCount = std::max(m_columnCount, row->cellCount);
    UpdateLayout();
    ListenTo(*added);
    m_cellInsertPosition = std::next(added);
    return &added->options;
}

// Also reached from the destructor of a cell that is still in the table, with deleteIfOwned false
// so that the cell is not deleted twice.
void CTableLayoutCell::RemoveCell(ILayoutCell* cell, bool deleteIfOwned) {
    for (CRow* row : m_rows) {
        const auto found = std::find_if(row->entries.begin(), row->entries.end(),
                                        [cell](const CEntry& entry) { return entry.cell == cell; });
        if (found == row->entries.end())
            continue;
        ReleaseEntry(*found, deleteIfOwned);
        row->entries.erase(found);
        // Only a row with the largest count can lower the column count. With rows of 3 and 2
        // cells, removing from the first triggers a recount, removing from the second leaves 3.
        const bool heldTheMost = row->cellCount >= m_columnCount;
        --row->cellCount;
        if (heldTheMost)
            UpdateColumnCount();
        // The insert position may have pointed at the erased entry. Positions in other rows are
        // not affected by the erase.
        if (row == GetCurrentRow())
            m_cellInsertPosition = row->entries.end();
        // Runs after the erase, so the removed cell is no longer measured or placed.
        UpdateLayout();
        return;
    }
}

// The row pointer is invalid after a successful call, also for a row that removes itself through
// Remove.
void CTableLayoutCell::RemoveRow(ITableLayoutRow* row) {
    // The held rows are converted to the interface for the comparison, because static_cast cannot
    // lead from a virtual base back to CRow. The passed pointer is only compared, so an unknown
    // one does no harm here.
    const CRows::iterator found = std::find_if(
        m_rows.begin(), m_rows.end(), [row](CRow* held) { return static_cast<ITableLayoutRow*>(held) == row; });
    if (found == m_rows.end()) {
        MoveInsertPositionsToEnd();
        return;
    }
    CRow* removed = *found;
    m_rows.erase(found);
    if (removed->cellCount >= m_columnCount)
        UpdateColumnCount();
    // The positions may have pointed into the removed row: they move before anything runs again.
    MoveInsertPositionsToEnd();
    delete removed;
    --m_rowCount;
    UpdateLayout();
}

void CTableLayoutCell::SetInsertRow(ITableLayoutRow* row) {
    // Naming the row that is already current keeps the cell position, even in the middle of the
    // row.
    if (row == GetInsertRow())
        return;
    const CRows::iterator found = std::find_if(
        m_rows.begin(), m_rows.end(), [row](CRow* held) { return static_cast<ITableLayoutRow*>(held) == row; });
    if (row == nullptr || found == m_rows.end()) {
        m_rowInsertPosition = m_rows.begin();
        return;
    }
    m_rowInsertPosition = std::next(found);
    m_cellInsertPosition = (*found)->entries.end();
}

ITableLayoutRow* CTableLayoutCell::GetInsertRow() const { return GetCurrentRow(); }

void CTableLayoutCell::SetInsertPosition(ILayoutCell* after) {
    if (after == GetInsertPosition())
        return;
    if (after == nullptr) {
        if (CRow* row = GetCurrentRow())
            m_cellInsertPosition = row->entries.begin();
        return;
    }
    for (CRows::iterator rowIt = m_rows.begin(); rowIt != m_rows.end(); ++rowIt) {
        std::list<CEntry>& entries = (*rowIt)->entries;
        const auto found =
            std::find_if(entries.begin(), entries.end(), [after](const CEntry& entry) { return entry.cell == after; });
        if (found != entries.end()) {
            // The row position follows the cell, so a later AddRow inserts directly behind the row
            // that holds it.
            m_rowInsertPosition = std::next(rowIt);
            m_cellInsertPosition = std::next(found);
            return;
        }
    }
    MoveInsertPositionsToEnd();
}

ILayoutCell* CTableLayoutCell::GetInsertPosition() const {
    const CRow* row = GetCurrentRow();
    // The row is tested first, because the cell position may be compared only with iterators of
    // the current row's list.
    if (row == nullptr || std::list<CEntry>::const_iterator(m_cellInsertPosition) == row->entries.begin())
        return nullptr;
    return std::prev(std::list<CEntry>::const_iterator(m_cellInsertPosition))->cell;
}

void CTableLayoutCell::UpdateColumnCount() {
    int largest = 0;
    for (const CRow* row : m_rows)
        largest = std::max(largest, row->cellCount);
    m_columnCount = largest;
}

void CTableLayoutCell::ClearCells() {
    // The rows leave the table before their cells are deleted, so nothing reached from a
    // deletion finds half a table.
    CRows rows;
    // Splicing moves the nodes without copying. A deleted cell that calls RemoveCell now finds no
    // rows and changes nothing.
    rows.splice(rows.begin(), m_rows);
    m_rowCount = 0;
    m_columnCount = 0;
    m_columnWidths.SetSize(0, true);
    m_rowHeights.SetSize(0, true);
    MoveInsertPositionsToEnd();
    for (CRow* row : rows)
        delete row;
    UpdateLayout();
}

// The table switches first. When turning on, it lays itself out once if dirty; a cell still dirty
// at its turn then runs its own UpdateLayout, which can come back to the table.
void CTableLayoutCell::SetLayoutEnabled(bool enabled) {
    CLayoutCell::SetLayoutEnabled(enabled);
    for (CRow* row : m_rows)
        for (CEntry& entry : row->entries)
            if (entry.cell != nullptr)
                entry.cell->SetLayoutEnabled(enabled);
}

// With updateChildren the cells are measured and fractional sizes count as 0, so they cannot
// enlarge the table they are derived from. Without it the cells keep the sizes ApplyFractions gave
// them, and those count in full.
void CTableLayoutCell::MeasureContent(bool updateChildren) {
    if (m_columnCount == 0)
        return; // a table without cells keeps its last content size
    m_columnWidths.SetSize(m_columnCount, false);
    std::fill_n(m_columnWidths.data, m_columnWidths.size, 0);
    // Heights are not reset on every call: in the second measuring, fraction rows must keep the
    // height that ApplyFractions stored.
    if (m_rowHeights.size != m_rowCount) {
        m_rowHeights.SetSize(m_rowCount, false);
        std::fill_n(m_rowHeights.data, m_rowHeights.size, 0);
    }
    // Two rows of 20 and 30 with spacing 4 and margin 5 start at 4 + 10 = 14 and end at 64. The
    // sums are 64-bit so that large sizes do not overflow.
    std::int64_t contentHeight =
        (std::int64_t{m_rowCount} - 1) * m_verticalSpacing + 2 * std::int64_t{GetVerticalMargin()};
    int i = 0;
    for (const CRow* row : m_rows) {
        int& rowHeight = m_rowHeights.data[i++];
        const bool followsCells = !row->HasFixedHeight() && !row->HasFraction();
        if (followsCells)
            rowHeight = 0;
        int column = 0; // invisible cells occupy no column
        for (const CEntry& entry : row->entries) {
            if (entry.cell == nullptr || !entry.cell->IsVisible())
                continue;
            if (updateChildren)
                entry.cell->UpdateSize();
            const Core::C2DSize size = entry.cell->GetSize();
            const int width = updateChildren && entry.options.HasWidthFraction() ? 0 : size.width;
            const int height = updateChildren && entry.options.HasHeightFraction() ? 0 : size.height;
            if (column < m_columnCount)
                m_columnWidths.data[column] = std::max(m_columnWidths.data[column], width);
            if (followsCells)
                rowHeight = std::max(rowHeight, height);
            // With the middle one of three cells invisible, the third is measured in column 1.
            ++column;
        }
        // A fixed height of 0 is valid too and closes the row, whatever its cells need.
        if (row->HasFixedHeight())
            rowHeight = row->options.fixedHeight;
        else if (row->HasFraction() && updateChildren)
            rowHeight = 0; // the fraction is applied when arranging
        // A fraction row counts with the height its last arranging gave it, only while arranging.
        if (!row->HasFraction() || row->HasFixedHeight() || (row->options.heightFraction != 0.0f && !updateChildren))
            contentHeight += rowHeight;
    }
    std::int64_t contentWidth =
        (std::int64_t{m_columnCount} - 1) * m_horizontalSpacing + 2 * std::int64_t{GetHorizontalMargin()};
    for (int column = 0; column < m_columnCount; ++column)
        contentWidth += m_columnWidths.data[column];
    StoreContentSize(contentWidth, contentHeight);
}

void CTableLayoutCell::Arrange(const Core::C2DPoint& origin) {
    // Stored even if nothing can be placed yet, so that a later Relayout uses the new position.
    StoreOrigin(origin);
    // Not measured since the counts changed: nothing to place by.
    if (m_columnWidths.size != m_columnCount || m_rowHeights.size != m_rowCount)
        return;
    if (ApplyFractions())
        MeasureContent(false);
    PlaceCells();
}

bool CTableLayoutCell::ApplyFractions() {
    const Core::C2DSize size = GetSize();
    const std::int64_t innerWidth = std::int64_t{size.width} - 2 * std::int64_t{GetHorizontalMargin()};
    // Only the margins are taken off, not the spacing: a table 220 high with margin 10 gives a row
    // of fraction 0.25 a height of 50.
    const std::int64_t innerHeight = std::int64_t{size.height} - 2 * std::int64_t{GetVerticalMargin()};
    bool changed = false;
    int i = 0;
    for (const CRow* row : m_rows) {
        int& rowHeight = m_rowHeights.data[i++];
        if (row->HasFraction() && !row->HasFixedHeight()) {
            rowHeight = FractionOf(innerHeight, row->options.heightFraction);
            changed = true;
        }
        // Runs after the row's height is settled, because height fractions refer to it. The resize
        // call stands in front of the || so that it runs even when something has already changed.
        for (const CEntry& entry : row->entries) {
            if (entry.cell == nullptr || !entry.cell->IsVisible())
                continue;
            // A cell's width fraction refers to the whole table, its height fraction to its row.
            changed = ResizeByFractions(entry, innerWidth, rowHeight) || changed;
        }
    }
    return changed;
}

void CTableLayoutCell::PlaceCells() {
    const Core::C2DPoint& origin = GetOrigin();
    const Core::C2DSize size = GetSize();
    const Core::C2DSize content = GetContentSize();
    // The free room is shared out by aligning an item of width 0 in it: a table 300 wide with
    // content 180 has 120 to distribute. The content size already includes both margins.
    const std::int64_t left = std::int64_t{origin.x} + GetHorizontalMargin() +
                              AlignInSpan(GetHorizontalAlignment(), 0, std::int64_t{size.width} - content.width, 0, 0);
    std::int64_t y = std::int64_t{origin.y} + GetVerticalMargin() +
                     AlignInSpan(GetVerticalAlignment(), 0, std::int64_t{size.height} - content.height, 0, 0);
    int i = 0;
    for (const CRow* row : m_rows) {
        const int rowHeight = m_rowHeights.data[i++];
        std::int64_t x = left;
        // Must count as MeasureContent does, or cells would get the width of another column.
        int column = 0;
        for (const CEntry& entry : row->entries) {
            if (entry.cell == nullptr)
                continue;
            // The position given to an invisible cell does not last: showing it again sends
            // UpdateLayout up to the table, which places it anew.
            if (!entry.cell->IsVisible() || column >= m_columnCount) {
                entry.cell->Arrange({0, 0});
                continue;
            }
            const int columnWidth = m_columnWidths.data[column];
            const Core::C2DSize cell = entry.cell->GetSize();
            const std::int64_t cellX =
                AlignInSpan(entry.options.GetHorizontalAlignment(), x, columnWidth, cell.width, 0);
            const std::int64_t cellY = AlignInSpan(entry.options.GetVerticalAlignment(), y, rowHeight, cell.height, 0);
            entry.cell->Arrange({Core::ClampToInt(cellX), Core::ClampToInt(cellY)});
            // Advances by the column's width and not the cell's, so columns line up across rows.
            // From left 10, widths 40 and 60 with spacing 5 start the next columns at 55 and 120.
            x += std::int64_t{columnWidth} + m_horizontalSpacing;
            ++column;
        }
        y += std::int64_t{rowHeight} + m_verticalSpacing;
    }
}

} // namespace Orvik::Layout
