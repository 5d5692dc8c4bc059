// The random user of an open editor and the responder that answers its modal requests at random.
#include "ValidationUser.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <thread>
#include <utility>

namespace SondrelHost {

namespace {

using Platform::Desktop::EButton;

// The keys a user presses on an editor: moves, pages, edits, confirm and cancel, letters and
// digits (typed as text). Shift and Control come with some of them.
constexpr std::array<int, 14> kKeys = {VK_LEFT, VK_RIGHT, VK_UP,     VK_DOWN,   VK_PRIOR, VK_NEXT,   VK_HOME,
                                       VK_END,  VK_TAB,   VK_RETURN, VK_ESCAPE, VK_SPACE, VK_DELETE, VK_BACK};
// The trailing space is one of the characters that can be drawn. The typing branch of Act measures
// the string's length itself, so characters can be added or removed here alone.
constexpr const char* kTypedCharacters = "0123456789.-abcdefghijklmnopqrstuvwxyz ";
constexpr int kMaxDragSteps = 12;
constexpr int kMaxWheelNotches = 5;

// The buttons of a message box of `type`, as MessageBoxA takes them.
std::vector<int> ButtonsOf(UINT type) {
    // The mask drops the icon, default-button and modality flags, so MB_YESNO | MB_ICONERROR still
    // matches MB_YESNO. A type outside the list yields no buttons, and AnswerMessageBox then gives
    // no button as its answer.
    switch (type & MB_TYPEMASK) {
    case MB_OK:
        return {IDOK};
    case MB_OKCANCEL:
        return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
        return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
        return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
        return {IDYES, IDNO};
    case MB_RETRYCANCEL:
        return {IDRETRY, IDCANCEL};
    default:
        return {};
    }
}

// Every item path a user could click: enabled items that are no separator, through enabled
// submenus; with the texts on the way.
void CollectClickable(const std::vector<Platform::Desktop::SMenuItemSnapshot>& items, std::vector<UINT>& path,
                      std::vector<std::string>& texts, std::vector<std::pair<std::vector<UINT>, std::string>>& found) {
    // Positions count separators and greyed items too, because the path must index the menu as it
    // was given: in {Open, separator, Close}, Close has path {2}.
    for (std::size_t position = 0; position < items.size(); ++position) {
        const auto& item = items[position];
        if (item.separator || item.greyed)
            continue;
        // The path and the texts grow and shrink together, one entry per menu level. Each push
        // needs its pop at the end of the pass, or the next sibling would inherit this item's
        // position and text.
        path.push_back(static_cast<UINT>(position));
        texts.push_back(item.text);
        // An item with a submenu is not itself a choice; only its leaves are, so a submenu without
        // clickable items adds nothing.
        if (item.hasSubmenu) {
            CollectClickable(item.submenu, path, texts, found);
        } else {
            std::string joined;
            for (const std::string& text : texts)
                joined += (joined.empty() ? "" : " > ") + text;
            found.emplace_back(path, joined);
        }
        path.pop_back();
        texts.pop_back();
    }
}

// The extensions a dialog's filters accept ("*.xml" gives ".xml"; "*.*" and "*" give "").
std::vector<std::string> FilterExtensions(const Platform::Desktop::SFileDialogRequest& request) {
    std::vector<std::string> extensions;
    for (const auto& filter : request.filters) {
        std::size_t start = 0;
        // Splits a pattern list at its semicolons. For "*.xml;*.txt" (11 characters) the first
        // piece ends at 5, the second starts at 6 and ends at 11, and start becomes 12, which ends
        // the loop. The min turns a missing semicolon into the end of the string.
        while (start <= filter.second.size()) {
            const std::size_t end = std::min(filter.second.find(';', start), filter.second.size());
            const std::string pattern = filter.second.substr(start, end - start);
            const std::size_t dot = pattern.rfind('.');
            // The last dot counts, as it does for the path's extension in Accepts, so the two can
            // be compared directly.
            extensions.push_back(dot == std::string::npos || pattern.substr(dot) == ".*" ? "" : pattern.substr(dot));
            start = end + 1;
        }
    }
    return extensions;
}

// An empty entry accepts any path, while an empty list accepts none. The comparison is exact,
// including the dot and the case of the letters.
bool Accepts(const std::vector<std::string>& extensions, const std::string& path) {
    const std::string extension = std::filesystem::path(path).extension().string();
    return std::any_of(extensions.begin(), extensions.end(),
                       [&](const std::string& each) { return each.empty() || each == extension; });
}

// The settings dialogs' titles end with this.
constexpr const char* kSettingsTitleEnd = "Settings";
constexpr int kCloserPollMilliseconds = 2;
constexpr int kCloserMaxPolls = 5000; // 10 s for the dialog to come and to go
// With 2 ms between polls, 50 polls put about 100 ms between two Escapes.
constexpr int kEscapeEveryPolls = 50;

// The visible top-level window of a settings dialog, else null.
HWND FindSettingsDialog() {
    for (HWND window : Platform::Desktop::GetTopLevelWindows()) {
        Platform::Desktop::SWindowInfo info;
        if (Platform::Desktop::DescribeWindow(window, info) && (info.style & WS_VISIBLE) != 0 &&
            info.text.ends_with(kSettingsTitleEnd))
            return window;
    }
    return nullptr;
}

} // namespace

// A settings dialog runs a modal loop of its own, which a host's clock does not step: the user's
// key comes from a thread of its own once the dialog shows (Return or Escape), then Escape again
// now and then should the dialog still show. It gives up after a bounded time, and when stopped.
class CDialogCloser {
public:
    explicit CDialogCloser(int key) : m_thread([this, key] { Run(key); }) {}
    // The flag must be set before the join, since Run looks at it once per poll; the wait is then
    // about one poll long. A thread still joinable when its object is destroyed would end the
    // process.
    ~CDialogCloser() {
        m_stop.store(true);
        m_thread.join();
    }
    CDialogCloser(const CDialogCloser&) = delete;
    CDialogCloser& operator=(const CDialogCloser&) = delete;

private:
    // `dialog` holds what the previous poll saw, so each pass compares two moments: nothing then a
    // window sends the key, a window then nothing ends the thread, and a window in both sends
    // Escape on every 50th poll. A dialog first seen at poll 37 gets its key there and, if it
    // still shows, Escape at poll 50. While none has come yet, the loop just waits.
    void Run(int key) {
        HWND dialog = nullptr;
        for (int poll = 0; poll < kCloserMaxPolls && !m_stop.load(); ++poll) {
            HWND shown = FindSettingsDialog();
            if (dialog == nullptr && shown != nullptr)
                Platform::Desktop::PressKey(key);
            else if (dialog != nullptr && shown == nullptr)
                return;
            else if (shown != nullptr && poll % kEscapeEveryPolls == 0)
                Platform::Desktop::PressKey(VK_ESCAPE);
            dialog = shown;
            std::this_thread::sleep_for(std::chrono::milliseconds(kCloserPollMilliseconds));
        }
    }

    // Declared before the thread so that it is initialised first: the thread starts in the
    // constructor's initialiser list and reads this flag at once.
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// ---------------------------------------------------------------------------------------------

CRandomUser::CRandomUser(HWND window, CRandom& random, std::function<void()> settle)
    : m_window(window), m_random(random), m_settle(std::move(settle)) {}

// An empty client area, or a failed query that leaves the rectangle zeroed, gives the point (0,
// 0), because Below needs a count of at least 1. The braces fix the order of the draws, x before
// y, which replaying a seed depends on.
POINT CRandomUser::RandomPoint() {
    RECT client{};
    GetClientRect(m_window, &client);
    return POINT{m_random.Below(std::max<LONG>(1, client.right)), m_random.Below(std::max<LONG>(1, client.bottom))};
}

POINT CRandomUser::ToScreen(POINT client) const {
    ClientToScreen(m_window, &client);
    return client;
}

std::string CRandomUser::Describe(const char* what, POINT client) const {
    char text[96];
    std::snprintf(text, sizeof text, "%s at (%ld, %ld)", what, static_cast<long>(client.x),
                  static_cast<long>(client.y));
    return text;
}

// The point and the kind are drawn first for every gesture, and each branch then draws what it
// needs. Adding, removing or reordering a draw changes everything a given seed produces
// afterwards.
std::string CRandomUser::Act() {
    std::string what;
    const POINT point = RandomPoint();
    const int kind = m_random.Below(6);
    switch (kind) {
    case 0: { // a click, now and then with Shift or Control held (fine steps, the context menu)
        // Gives no modifier in 80% of clicks and Shift or Control in 10% each. The second draw is
        // made only when the first succeeds.
        const int modifier = m_random.Chance(20) ? (m_random.Chance(50) ? VK_SHIFT : VK_CONTROL) : 0;
        if (modifier != 0)
            Platform::Desktop::KeyDown(modifier);
        Platform::Desktop::PressButton(EButton::Left, ToScreen(point));
        // The window handles the press before the release is injected, with the modifier still
        // held.
        m_settle();
        Platform::Desktop::ReleaseButton(EButton::Left);
        if (modifier != 0)
            Platform::Desktop::KeyUp(modifier);
        ++m_counts.presses;
        what = Describe(modifier == 0 ? "click" : "click with a modifier", point);
        break;
    }
    case 1: { // a drag in a few steps to another point, now and then beyond the window
        // The 15% case ends 300 pixels left to 299 pixels right of the start and 400 above it, so
        // a start less than 400 below the top edge leaves the client area. The release then comes
        // with the mouse outside.
        const POINT end =
            m_random.Chance(15) ? POINT{point.x + m_random.Below(600) - 300, point.y - 400} : RandomPoint();
        const bool fine = m_random.Chance(25);
        if (fine)
            Platform::Desktop::KeyDown(VK_SHIFT);
        Platform::Desktop::PressButton(EButton::Left, ToScreen(point));
        m_settle();
        const int steps = 1 + m_random.Below(kMaxDragSteps);
        for (int step = 1; step <= steps; ++step) {
            // Multiplying before dividing keeps the integer path even and makes the last step land
            // exactly on the end: from x = 10 to 110 in 4 steps the mouse visits 35, 60, 85 and
            // 110.
            const POINT at = {point.x + (end.x - point.x) * step / steps, point.y + (end.y - point.y) * step / steps};
            Platform::Desktop::MoveMouse(ToScreen(at));
            m_settle();
        }
        Platform::Desktop::ReleaseButton(EButton::Left);
        if (fine)
            Platform::Desktop::KeyUp(VK_SHIFT);
        ++m_counts.drags;
        what = Describe("drag", point) + Describe(" to", end);
        break;
    }
    case 2: { // wheel notches over a point
        // The wheel call carries no position, so the mouse has to be over the point first.
        Platform::Desktop::MoveMouse(ToScreen(point));
        const int notches = 1 + m_random.Below(kMaxWheelNotches);
        const int direction = m_random.Chance(50) ? 1 : -1;
        for (int notch = 0; notch < notches; ++notch)
            Platform::Desktop::TurnWheel(direction * WHEEL_DELTA);
        m_counts.wheelTurns += notches;
        what = Describe("wheel", point);
        break;
    }
    case 3: // a double click, within the time and the distance of one
        // Nothing is settled between the two presses, unlike in a single click, so no messages are
        // run that could draw them apart in time.
        for (int press = 0; press < 2; ++press) {
            Platform::Desktop::PressButton(EButton::Left, ToScreen(point));
            Platform::Desktop::ReleaseButton(EButton::Left);
        }
        ++m_counts.doubleClicks;
        what = Describe("double click", point);
        break;
    case 4: { // a key, now and then with Shift or Control, or a few typed characters
        if (m_random.Chance(30)) {
            std::string text;
            // The initialiser draws the length once, 1 to 4 characters; the loop then draws one
            // character per pass.
            for (int count = 1 + m_random.Below(4); count > 0; --count)
                text += kTypedCharacters[m_random.Below(
                    static_cast<int>(std::char_traits<char>::length(kTypedCharacters)))];
            Platform::Desktop::TypeText(text);
            m_counts.keyPresses += static_cast<std::int64_t>(text.size());
            what = "typing \"" + text + "\"";
            break;
        }
        const int key = kKeys[static_cast<std::size_t>(m_random.Below(static_cast<int>(kKeys.size())))];
        const int modifier = m_random.Chance(25) ? (m_random.Chance(50) ? VK_SHIFT : VK_CONTROL) : 0;
        if (modifier != 0)
            Platform::Desktop::KeyDown(modifier);
        Platform::Desktop::PressKey(key);
        if (modifier != 0)
            Platform::Desktop::KeyUp(modifier);
        ++m_counts.keyPresses;
        what = "key " + std::to_string(key) + (modifier != 0 ? " with modifier " + std::to_string(modifier) : "");
        break;
    }
    default: // the right button: the editor's menu, or a control's own
        RightClick(point);
        what = Describe("right click", point);
        break;
    }
    // Wheel turns, double clicks and keys rely on this settle to be handled before Act returns.
    // Clicks and drags need it for their release.
    m_settle();
    return what;
}

void CRandomUser::RightClick(POINT client) {
    Platform::Desktop::PressButton(EButton::Right, ToScreen(client));
    Platform::Desktop::ReleaseButton(EButton::Right);
    ++m_counts.presses;
    m_settle();
}

// Releases everything without asking what is held, so it can be called in any state. Buttons go
// before modifiers, the same order in which Act ends a click.
void CRandomUser::LetGo() {
    for (EButton button : {EButton::Left, EButton::Right, EButton::Middle})
        Platform::Desktop::ReleaseButton(button);
    for (int key : {VK_SHIFT, VK_CONTROL})
        Platform::Desktop::KeyUp(key);
    m_settle();
}

// ---------------------------------------------------------------------------------------------

CRandomResponder::CRandomResponder(CRandom& random, std::string folder)
    : m_random(random), m_folder(std::move(folder)), m_thread(GetCurrentThreadId()) {}

// Defined here because the header only declares CDialogCloser, and the unique_ptr member needs the
// complete type to delete it. Destroying that member also stops and joins a closer's thread.
CRandomResponder::~CRandomResponder() = default;

bool CRandomResponder::OnOwnThread() const { return GetCurrentThreadId() == m_thread; }

void CRandomResponder::Note(std::string line) { m_record.push_back(std::move(line)); }

std::int64_t CRandomResponder::Answers() const {
    const std::lock_guard lock(m_mutex);
    return static_cast<std::int64_t>(m_record.size());
}

void CRandomResponder::AddKnownFile(const std::string& path) {
    const std::lock_guard lock(m_mutex);
    AddKnownFileLocked(path);
}

// Split from AddKnownFile because AnswerFileDialog already holds the mutex, which cannot be locked
// twice by one thread. A path is kept once, so a repeated one does not gain better odds in the
// draw.
void CRandomResponder::AddKnownFileLocked(const std::string& path) {
    if (std::find(m_files.begin(), m_files.end(), path) == m_files.end())
        m_files.push_back(path);
}

// Clears the previous outcome, so that TakeDirectedOutcome cannot report the answer to an earlier
// direction.
void CRandomResponder::ChooseNextMenuItem(const std::string& text, bool click) {
    const std::lock_guard lock(m_mutex);
    m_directed = text;
    m_directedClick = click;
    m_directedOutcome.reset();
}

void CRandomResponder::ChooseNextFile(const std::string& path) {
    const std::lock_guard lock(m_mutex);
    m_directedFile = path;
}

// Empty means that no menu with the item came, false that the item was greyed, true that it could
// be clicked. The call also withdraws a direction still pending, after which menus are answered at
// random again.
std::optional<bool> CRandomResponder::TakeDirectedOutcome() {
    const std::lock_guard lock(m_mutex);
    m_directed.reset();
    return std::exchange(m_directedOutcome, std::nullopt);
}

std::optional<int> CRandomResponder::AnswerMessageBox(const Platform::Desktop::SMessageBoxRequest& request) {
    const std::vector<int> buttons = ButtonsOf(request.type);
    const std::lock_guard lock(m_mutex);
    m_lastBoxText = request.text;
    if ((request.type & MB_ICONMASK) == MB_ICONERROR)
        ++m_errorBoxes;
    std::optional<int> answer;
    // The thread test comes first so that a foreign thread never reaches the generator. A Yes/No
    // box gets each button in about 40% of cases and no button in 20%.
    if (OnOwnThread() && !buttons.empty() && m_random.Chance(80))
        answer = buttons[static_cast<std::size_t>(m_random.Below(static_cast<int>(buttons.size())))];
    Note("message box \"" + request.caption + "\": " + (answer.has_value() ? std::to_string(*answer) : "Escape"));
    return answer;
}

std::optional<Platform::Desktop::SFileAnswer>
CRandomResponder::AnswerFileDialog(const Platform::Desktop::SFileDialogRequest& request) {
    const std::string what = std::string(request.save ? "save" : "open") + " dialog \"" + request.title + "\": ";
    const std::vector<std::string> extensions = FilterExtensions(request);
    std::optional<Platform::Desktop::SFileAnswer> answer;
    const std::lock_guard lock(m_mutex);
    // A directed file is used without drawing, without the thread test and without matching the
    // dialog's filters. A save dialog leaves it waiting for the next open dialog.
    if (m_directedFile.has_value() && !request.save) {
        answer = Platform::Desktop::SFileAnswer{*m_directedFile, std::nullopt};
        m_directedFile.reset();
    } else if (OnOwnThread() && m_random.Chance(75)) {
        if (request.save) {
            // The first filter decides the extension, and the default one steps in when that
            // filter accepts anything or there is no filter. With "*.xml" first, the first file is
            // saved-1.xml in the folder.
            const std::string extension = extensions.empty() || extensions.front().empty()
                                              ? std::string(".") + request.defaultExtension
                                              : extensions.front();
            answer = Platform::Desktop::SFileAnswer{m_folder + "/saved-" + std::to_string(++m_savedFiles) + extension,
                                                    std::nullopt};
        } else {
            std::vector<std::string> candidates;
            std::copy_if(m_files.begin(), m_files.end(), std::back_inserter(candidates),
                         [&](const std::string& path) { return Accepts(extensions, path); });
            // With no known file of an accepted kind the answer stays empty, which cancels the
            // dialog.
            if (!candidates.empty())
                answer = Platform::Desktop::SFileAnswer{
                    candidates[static_cast<std::size_t>(m_random.Below(static_cast<int>(candidates.size())))],
                    std::nullopt};
        }
    }
    // A file named in a save dialog becomes a candidate for later open dialogs.
    if (answer.has_value() && request.save)
        AddKnownFileLocked(answer->path);
    Note(what + (answer.has_value() ? answer->path : std::string("cancelled")));
    return answer;
}

std::optional<Platform::Desktop::MenuAnswer>
CRandomResponder::AnswerMenu(const Platform::Desktop::SMenuRequest& request) {
    std::vector<std::pair<std::vector<UINT>, std::string>> clickable;
    std::vector<UINT> path;
    std::vector<std::string> texts;
    CollectClickable(request.items, path, texts, clickable);
    std::optional<std::pair<std::vector<UINT>, std::string>> choice;
    // A closer replaced here stops (joins its thread) only after the lock is let go.
    std::unique_ptr<CDialogCloser> previousCloser;
    const std::lock_guard lock(m_mutex);
    if (m_directed.has_value()) {
        // Only top-level items are searched. When the item is missing, the direction stays pending
        // and this menu is dismissed, since the random branch is skipped.
        const auto directed = std::find_if(request.items.begin(), request.items.end(),
                                           [&](const auto& item) { return item.text == *m_directed; });
        if (directed != request.items.end()) {
            // The outcome is recorded even when no click was asked for, so a caller can learn
            // whether an item is enabled without triggering it.
            m_directedOutcome = !directed->greyed;
            if (!directed->greyed && m_directedClick)
                choice.emplace(std::vector<UINT>{static_cast<UINT>(directed - request.items.begin())}, *m_directed);
            m_directed.reset();
        }
    } else if (OnOwnThread() && !clickable.empty() && m_random.Chance(85)) {
        choice = clickable[static_cast<std::size_t>(m_random.Below(static_cast<int>(clickable.size())))];
        // The settings dialogs answer to keys at their own loop.
        previousCloser = std::move(m_closer);
        // The joined text ends with the chosen leaf's own text, so this works at any menu depth.
        // The closer starts before the menu's answer is returned, hence before the dialog exists,
        // and polls until it shows.
        if (choice->second.ends_with("Settings..."))
            m_closer = std::make_unique<CDialogCloser>(m_random.Chance(50) ? VK_RETURN : VK_ESCAPE);
    }
    Note("menu of " + std::to_string(request.items.size()) +
         " items: " + (choice.has_value() ? choice->second : std::string("dismissed")));
    if (!choice.has_value())
        return std::nullopt;
    return Platform::Desktop::MenuAnswer(choice->first);
}

} // namespace SondrelHost
