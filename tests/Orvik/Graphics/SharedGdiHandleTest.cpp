// Tests of the graphics layer's reference-counted GDI handle.
#include "Orvik/Graphics/SharedGdiHandle.h"

#include "Platform/Desktop.h"

#include <gtest/gtest.h>

using Orvik::Graphics::CSharedDataRecord;

TEST(GraphicsSharedDataRecord, DeletesTheHandleWithTheLastReferenceAndAllowsNull) {
    HGDIOBJ brush = CreateSolidBrush(RGB(1, 2, 3));
    CSharedDataRecord* record = CSharedDataRecord::CreateRecord(brush);
    record->AddReference();
    {
        CSharedDataRecord::CReference shared = record->Share();
        EXPECT_EQ(record->GetReferenceCount(), 3);
    }
    record->Release();
    EXPECT_EQ(GetObjectType(brush), static_cast<DWORD>(OBJ_BRUSH));
    record->Release();
    EXPECT_EQ(GetObjectType(brush), 0u);

    // A detached handle (set to null) is not deleted; neither is a null one.
    HGDIOBJ kept = CreateSolidBrush(RGB(4, 5, 6));
    CSharedDataRecord* adapter = CSharedDataRecord::CreateRecord(kept);
    adapter->GetData() = nullptr;
    adapter->Release();
    EXPECT_EQ(GetObjectType(kept), static_cast<DWORD>(OBJ_BRUSH));
    DeleteObject(kept);
    CSharedDataRecord::Create(nullptr);
}
