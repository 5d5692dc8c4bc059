// What the settings dialog's tests and the editor's settings tests share: parameter lists as the
// host gives them, finding the dialog a command has opened, and a modal loop driven step by step.
#pragma once

#include "Orvik/Audio/Plugin/SettingsDialog.h"
#include "Orvik/Containers/Vector.h"
#include "Orvik/DataModel/Objects/CaptureParam.h"
#include "Orvik/GUI/WindowFunctions.h"

#include <Platform/Desktop.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace SettingsDialogTest {

using IInputParam = Orvik::DataModel::TICaptureObject<float, Orvik::DataModel::Objects::IConstParamInfo>;
using IConstParam = Orvik::Audio::Plugin::CPluginSettingsDialog::IConstParam;

// Float params named in order, 0 to 1, seen through the item interface I.
template <class I> class TParamList : public Orvik::Containers::IVector<I> {
public:
    int GetCount() const override { return static_cast<int>(m_items.size()); }
    const I* GetAt(int index) const override { return m_items[static_cast<std::size_t>(index)].get(); }
    I* GetAt(int index) override { return m_items[static_cast<std::size_t>(index)].get(); }
    void Add(const char* name) {
        auto param = std::make_unique<Orvik::DataModel::Objects::CCaptureParam>();
        param->GetWritableInfo().CopyFrom(Orvik::DataModel::Objects::CParamInfo(
            Orvik::DataModel::Objects::kParamTypeFloat, 0.0f, 1.0f, 0.0f, name, ""));
        m_items.push_back(std::move(param));
    }
    Orvik::DataModel::Objects::CCaptureParam& Item(int index) { return *m_items[static_cast<std::size_t>(index)]; }

private:
    std::vector<std::unique_ptr<Orvik::DataModel::Objects::CCaptureParam>> m_items;
};

// The settings dialog owned by `owner`, null when none is open.
inline Orvik::Audio::Plugin::CPluginSettingsDialog* FindDialogOwnedBy(HWND owner) {
    for (HWND window : Platform::Desktop::GetTopLevelWindows()) {
        Platform::Desktop::SWindowInfo info;
        if (!Platform::Desktop::DescribeWindow(window, info) || info.owner != owner)
            continue;
        if (auto* dialog = dynamic_cast<Orvik::Audio::Plugin::CPluginSettingsDialog*>(
                Orvik::GUI::WindowInterfaceFromHandle(window)))
            return dialog;
    }
    return nullptr;
}

// Runs one step each time the thread's modal loop waits for a message, in order; each step queues
// what it does (injected input, posted messages), as the user's actions come. A loop that waits
// again after the last step fails the test and, so that the test ends, closes every window the
// owner has (the loop's dialog among them).
class CModalScript {
public:
    CModalScript(HWND owner, std::vector<std::function<void()>> steps) : m_steps(std::move(steps)) {
        Platform::Desktop::SetIdleHook([this, owner] {
            if (m_next < m_steps.size()) {
                m_steps[m_next++]();
                return;
            }
            ADD_FAILURE() << "the modal loop waits after the script's last step";
            for (HWND window : Platform::Desktop::GetTopLevelWindows()) {
                Platform::Desktop::SWindowInfo info;
                if (Platform::Desktop::DescribeWindow(window, info) && info.owner == owner)
                    DestroyWindow(window);
            }
        });
    }
    ~CModalScript() { Platform::Desktop::SetIdleHook(nullptr); }
    CModalScript(const CModalScript&) = delete;
    CModalScript& operator=(const CModalScript&) = delete;

    std::size_t StepsRun() const { return m_next; }

private:
    std::vector<std::function<void()>> m_steps;
    std::size_t m_next = 0;
};

} // namespace SettingsDialogTest
