// The host program's run: the order in which a music host drives the filter.
#include "HostRun.h"

#include "AudioEncoding.h"
#include "AudioFile.h"
#include "DeliveredAudio.h"
#include "EditorPage.h"
#include "GraphSession.h"
#include "LoudestSpectrum.h"
#include "PluginModule.h"
#include "ProgressBar.h"
#include "SignalSource.h"
#include "SpectrumReport.h"
#include "StateFile.h"
#include "Validation.h"

#include "Orvik/Core/ClassicNumbers.h"
#include "Orvik/CoreUtilities/AtomicFile.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <thread>
#include <utility>

#ifndef SONDREL_DEFAULT_MODULE
#define SONDREL_DEFAULT_MODULE "SondrelDodod.so"
#endif
#ifndef ORVIK_VERSION
#define ORVIK_VERSION ""
#endif

namespace SondrelHost {

namespace {

constexpr const char* kProgramName = "sondrel-host";
// More channels than any audio format the plug-in could take; keeps block sizes within int32.
constexpr int kMaxInputChannels = 8;
// The frequency range of the plug-in's curves (to half the rate when that is lower).
constexpr double kAnalysedLowHz = 10.0;
constexpr double kAnalysedHighHz = 22000.0;

std::string Format(const char* format, double value) {
    char text[64];
    Orvik::Core::FormatClassic(text, sizeof text, format, value);
    return text;
}

int Fail(std::FILE* err, const std::string& message) {
    std::fprintf(err, "%s: %s\n", kProgramName, message.c_str());
    return kExitFailure;
}

void Warn(std::FILE* err, const std::string& message) {
    std::fprintf(err, "%s: warning: %s\n", kProgramName, message.c_str());
}

// A REG_SZ value of a key of HKEY_CLASSES_ROOT (`valueName` null: the default value); `text` is
// empty when the key or value is missing or is not text.
LSTATUS ReadRegistryText(const std::string& keyPath, const char* valueName, std::string& text) {
    text.clear();
    HKEY handle = nullptr;
    LSTATUS status = RegOpenKeyExA(HKEY_CLASSES_ROOT, keyPath.c_str(), 0, KEY_READ, &handle);
    if (status != ERROR_SUCCESS)
        return status;
    char value[4096] = {};
    DWORD size = sizeof value - 1;
    DWORD type = 0;
    status = RegQueryValueExA(handle, valueName, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(handle);
    if (status == ERROR_SUCCESS && type == REG_SZ)
        text = value;
    return status;
}

// The filter name that registration wrote for the class, empty when it is not registered.
std::string RegisteredFilterName() {
    std::string name;
    ReadRegistryText("DXPlugins\\" + ClassIdText(kAnalyzerFilterClass), "Description", name);
    return name;
}

std::string DamagedRegistryMessage() { return "the registry file " + Platform::GetRegistryFilePath() + " is damaged"; }

// Registers the module when asked to, or when the registry lacks the filter's class or names
// another module for it: a music host registers a plug-in once, when it is installed, and later
// starts only read the registry (registering writes it durably, which costs far more than a read).
// False with the reason in `error`.
bool EnsureRegistered(CPluginModule& module, bool force, std::string& error) {
    std::string server;
    const LSTATUS status =
        ReadRegistryText("CLSID\\" + ClassIdText(kAnalyzerFilterClass) + "\\InprocServer32", nullptr, server);
    if (status == ERROR_BADDB) {
        error = DamagedRegistryMessage();
        return false;
    }
    if (!force && status == ERROR_SUCCESS && server == module.GetPath())
        return true;
    const HRESULT registered = module.Register();
    if (registered == HRESULT_FROM_WIN32(ERROR_BADDB))
        error = DamagedRegistryMessage();
    else if (FAILED(registered))
        error = "the module failed to register: " + ResultText(registered);
    return SUCCEEDED(registered);
}

// Where the frames come from: a file or the built-in signal, as the plug-in's bytes.
class CInput {
public:
    // `path` empty: the built-in signal of `options`.
    bool Open(const SHostOptions& options, const std::string& path, std::string& error) {
        if (path.empty()) {
            m_generator = std::make_unique<CSignalGenerator>(options.sampleRate, options.tones, options.noiseDb);
            m_format = ESampleFormat::Float32;
            m_encoding = SampleFormatName(m_format);
            m_channels = 2;
            m_sampleRate = static_cast<int>(options.sampleRate);
            m_frames = std::max<std::int64_t>(1, std::llround(options.seconds * options.sampleRate));
            m_description = "built-in signal (";
            for (const STone& tone : options.tones)
                m_description += Format("%g Hz", tone.frequency) + Format(" at %g dB, ", tone.levelDb);
            m_description += options.noiseDb < -200.0 ? "no noise)" : Format("noise at %g dB)", options.noiseDb);
            return true;
        }
        if (!m_reader.Open(path, error))
            return false;
        if (m_reader.GetChannels() > kMaxInputChannels) {
            error = "'" + path + "' has " + std::to_string(m_reader.GetChannels()) +
                    " channels; the host streams at most " + std::to_string(kMaxInputChannels);
            return false;
        }
        m_format = m_reader.GetSampleFormat();
        m_encoding = EncodingName(m_reader.GetFileFormat());
        if (m_reader.IsDecoded())
            m_encoding += std::string(", streamed as ") + SampleFormatName(m_format);
        m_channels = m_reader.GetChannels();
        m_sampleRate = m_reader.GetSampleRate();
        m_frames = m_reader.GetFrames();
        m_description = "'" + path + "'";
        return true;
    }

    // Reads up to `frames` frames with the stream's channels; the frames read, -1 on error.
    std::int64_t Read(BYTE* bytes, int frames) {
        if (m_generator != nullptr) {
            const auto count = static_cast<int>(std::min<std::int64_t>(frames, m_frames - m_generator->GetPosition()));
            m_floats.resize(static_cast<std::size_t>(2 * std::max(count, 0)));
            m_generator->Generate(m_floats.data(), count);
            std::memcpy(bytes, m_floats.data(), m_floats.size() * sizeof(float));
            return count;
        }
        if (m_channels != 1)
            return m_reader.Read(bytes, frames);
        m_mono.resize(static_cast<std::size_t>(frames * BytesPerSample(m_format)));
        const std::int64_t read = m_reader.Read(m_mono.data(), frames);
        if (read > 0)
            DuplicateMonoToStereo(m_mono.data(), static_cast<std::size_t>(read), BytesPerSample(m_format), bytes);
        return read;
    }

    ESampleFormat GetFormat() const { return m_format; }
    int GetFileChannels() const { return m_channels; }
    // A mono file goes to the plug-in's two inputs.
    int GetStreamChannels() const { return m_channels == 1 ? 2 : m_channels; }
    int GetSampleRate() const { return m_sampleRate; }
    std::int64_t GetFrames() const { return m_frames; }
    int GetFileFormat() const {
        return m_generator != nullptr ? CAudioFileWriter::FloatWaveFormat() : m_reader.GetFileFormat();
    }
    const std::string& GetDescription() const { return m_description; }
    // The encoding, and what it is streamed as when it is decoded.
    const std::string& GetEncoding() const { return m_encoding; }

private:
    CAudioFileReader m_reader;
    std::unique_ptr<CSignalGenerator> m_generator;
    ESampleFormat m_format = ESampleFormat::Float32;
    int m_channels = 0;
    int m_sampleRate = 0;
    std::int64_t m_frames = 0;
    std::string m_description;
    std::string m_encoding;
    std::vector<float> m_floats;
    std::vector<BYTE> m_mono;
};

// True when both paths name one existing file (the same device and inode, links followed).
bool IsSameFile(const std::string& first, const std::string& second) {
    struct stat firstStatus {};
    struct stat secondStatus {};
    return stat(first.c_str(), &firstStatus) == 0 && stat(second.c_str(), &secondStatus) == 0 &&
           firstStatus.st_dev == secondStatus.st_dev && firstStatus.st_ino == secondStatus.st_ino;
}

// The skin of the run as an absolute path, checked before anything loads: a skin the editor cannot
// read would otherwise only show as the editor's fallback.
bool ResolveSkinFile(const std::string& file, std::string& absolute, std::string& error) {
    std::error_code failure;
    absolute = std::filesystem::absolute(file, failure).lexically_normal().string();
    struct stat status {};
    errno = 0;
    if (failure || stat(absolute.c_str(), &status) != 0) {
        error = "cannot read the skin '" + file + "': " + (failure ? failure.message() : SystemReason(errno));
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        error = "cannot read the skin '" + file + "': not a file";
        return false;
    }
    std::FILE* opened = std::fopen(absolute.c_str(), "rb");
    if (opened == nullptr) {
        error = "cannot read the skin '" + file + "': " + SystemReason(errno);
        return false;
    }
    std::fclose(opened);
    return true;
}

// SIGINT and SIGTERM stop the run: the temporary files of outputs not yet complete go, and the
// exit status is the shell's for a death by that signal.
extern "C" void RemoveTemporariesAndExit(int signalNumber) {
    Orvik::CoreUtilities::RemovePendingTemporaryFiles();
    _exit(128 + signalNumber);
}

// The curves of each channel that the peaks are taken from, and how the report names them.
std::vector<std::string> PeakCurveNames(EPeakSource source) {
    const char* kind = source == EPeakSource::Max ? "Max" : source == EPeakSource::Average ? "Average" : "Instant";
    return {std::string(kind) + " Spectrum(1)", std::string(kind) + " Spectrum(2)"};
}

const char* PeakSourceText(EPeakSource source) {
    return source == EPeakSource::Loudest ? ", the loudest each frequency was over the input"
                                          : " at the end of the input";
}

std::string FormatHz(double hz) { return hz >= 1000.0 ? Format("%g kHz", hz / 1000.0) : Format("%g Hz", hz); }

// Parameters outside their range are clamped by the plug-in: the run goes on, and says so with
// the value the plug-in took.
void WarnIfOutOfRange(CGraphSession& session, const SParamSetting& param, std::FILE* err) {
    const int index = session.FindParam(param.name);
    if (index < 0)
        return;
    const SParamDescription& description = session.GetParams()[static_cast<std::size_t>(index)];
    if (param.value >= description.minimum && param.value <= description.maximum)
        return;
    float used = 0.0f;
    std::string ignored;
    if (!session.GetParam(param.name, used, ignored))
        used = std::clamp(static_cast<float>(param.value), description.minimum, description.maximum);
    Warn(err, param.name + Format(" %g", param.value) + Format(" is outside %g", description.minimum) +
                  Format(" \u2026 %g", description.maximum) + Format("; the plug-in uses %g", used));
}

// The editor's frames while the input streams: frame k runs once the stream has reached k frames
// of 50 ms. Frames run only between the host's blocks, so the blocks, and with them the output's
// publications and everything read from them, are those of a run without the editor. A skin of
// the run (`skinFile`, absolute) or its log opens the editor also without a picture: then the
// page closes once the skin is read.
class CEditorFrames {
public:
    CEditorFrames(const SHostOptions& options, std::string skinFile, int sampleRate, std::FILE* err)
        : m_pngFile(options.editorPngFile), m_skinFile(std::move(skinFile)), m_skinLog(options.skinLog),
          m_frames(options.editorFrames), m_sampleRate(sampleRate), m_err(err) {}
    // On every path out of the run, a failed one too, the page is closed and the editor gets back
    // the skin it chose before (both only once).
    ~CEditorFrames() { ClosePage(); }
    CEditorFrames(const CEditorFrames&) = delete;
    CEditorFrames& operator=(const CEditorFrames&) = delete;

    bool IsWanted() const { return !m_pngFile.empty() || !m_skinFile.empty() || m_skinLog; }
    bool Open(CPluginModule& module, IBaseFilter* filter, std::string& error) {
        if (!IsWanted())
            return true;
        if (!m_skinFile.empty() && !m_skin.Use(filter, m_skinFile, error))
            return false;
        if (!m_page.Open(module, filter, error) || (m_skinLog && !PrintSkinLog(filter, error)))
            return false;
        if (m_pngFile.empty())
            ClosePage();
        return true;
    }
    bool Advance(std::int64_t streamFrames, bool inputEnded, std::string& error) {
        if (!m_page.IsOpen())
            return true;
        while (m_run < m_frames && (inputEnded || streamFrames >= FrameMark(m_run + 1))) {
            CEditorPage::RunFrame();
            ++m_run;
        }
        return m_run < m_frames || Finish(error);
    }
    // The report's line, empty without the editor.
    std::string ReportLine() const {
        if (m_pngFile.empty())
            return std::string();
        return "Editor: " + std::to_string(m_width) + " x " + std::to_string(m_height) + " pixels after " +
               std::to_string(m_run) + (m_run == 1 ? " frame" : " frames") + " of " +
               std::to_string(kEditorFrameMilliseconds) + " ms, written to '" + m_pngFile + "'\n";
    }

private:
    std::int64_t FrameMark(std::int64_t frame) const {
        return std::llround(static_cast<double>(frame) * m_sampleRate * kEditorFrameMilliseconds / 1000.0);
    }
    // The skin's messages on stderr; false, naming the skin shown instead, when the skin chosen did
    // not load.
    bool PrintSkinLog(IBaseFilter* filter, std::string& error) {
        SSkinReport report;
        if (!ReadSkinReport(filter, report, error))
            return false;
        std::fprintf(m_err, "%s: the skin '%s' logged %zu %s\n", kProgramName, report.chosenFile.c_str(),
                     report.lines.size(), report.lines.size() == 1 ? "message" : "messages");
        for (const std::string& line : report.lines)
            std::fprintf(m_err, "%s\n", line.c_str());
        if (!report.shownFile.empty() && report.shownFile == report.chosenFile)
            return true;
        error = "the skin '" + report.chosenFile + "' did not load; the editor shows " +
                (report.shownFile.empty() ? std::string("no skin") : "the skin '" + report.shownFile + "'") +
                " instead";
        return false;
    }
    // The editor closed gets back the skin it chose before the run.
    void ClosePage() {
        m_page.Close();
        m_skin.Restore();
    }
    bool Finish(std::string& error) {
        std::string reason;
        const std::optional<Platform::Desktop::SImage> image = m_page.Capture(reason);
        m_width = m_page.GetWidth();
        m_height = m_page.GetHeight();
        ClosePage();
        if (!image.has_value()) {
            error = "cannot capture the editor's window: " + reason;
            return false;
        }
        if (!Platform::Desktop::SavePng(*image, m_pngFile, &reason)) {
            error = "cannot write '" + m_pngFile + "': " + reason;
            return false;
        }
        return true;
    }

    CEditorPage m_page;
    CSkinOfTheRun m_skin;
    std::string m_pngFile;
    std::string m_skinFile;
    bool m_skinLog;
    int m_frames;
    int m_sampleRate;
    std::FILE* m_err;
    int m_run = 0;
    int m_width = 0;
    int m_height = 0;
};

} // namespace

const char* DefaultModulePath() { return SONDREL_DEFAULT_MODULE; }

void InstallSignalHandlers() {
    struct sigaction action {};
    action.sa_handler = RemoveTemporariesAndExit;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int RunHost(int argc, const char* const* argv, std::FILE* out, std::FILE* err) {
    // Whatever escapes the run ends it with an error; the savers being unwound remove their
    // temporary files on the way.
    try {
        return RunHostCommand(argc, argv, out, err);
    } catch (const std::bad_alloc&) {
        Orvik::CoreUtilities::RemovePendingTemporaryFiles();
        return Fail(err, "out of memory");
    } catch (const std::exception& exception) {
        Orvik::CoreUtilities::RemovePendingTemporaryFiles();
        return Fail(err, std::string("internal error: ") + exception.what());
    }
}

int RunHostCommand(int argc, const char* const* argv, std::FILE* out, std::FILE* err) {
    if (argc > 1 && std::strcmp(argv[1], "validate") == 0)
        return RunValidateCommand(argc - 2, argv + 2, out, err);
    SHostOptions options;
    std::string error;
    switch (ParseHostArguments(argc, argv, options, error)) {
    case EParseOutcome::Help:
        std::fputs(HostUsageText(kProgramName).c_str(), out);
        return kExitSuccess;
    case EParseOutcome::Version:
        std::fprintf(out, "%s %s\n", kProgramName, ORVIK_VERSION);
        return kExitSuccess;
    case EParseOutcome::Error:
        std::fprintf(err, "%s: %s\nTry '%s --help'.\n", kProgramName, error.c_str(), kProgramName);
        return kExitUsage;
    case EParseOutcome::Run:
        break;
    }
    return RunHostWithOptions(options, out, err);
}

namespace {

// The shared tracks an instance can send its spectrum to ("Send as" 1 to 4; 0 is Off).
constexpr int kSharedTracks = 4;

// One input and the instance of the plug-in that analyses it: its graph, what it delivers, and
// what the report and the output files take from it.
struct STrack {
    std::size_t index = 0;
    std::string inputPath; // empty: the built-in signal
    std::string csvPath;
    std::string outPath;
    std::string saveStatePath;
    std::string loadStatePath;
    CInput input;
    std::vector<BYTE> state;
    CAudioFileWriter writer;
    SDeliveredFileFormat outFormat{};
    std::unique_ptr<CDeliveredAudio> delivered;
    std::unique_ptr<CGraphSession> session;
    std::vector<std::string> loudestNames;
    std::unique_ptr<CLoudestSpectrum> loudest;
    std::vector<SNamedCurve> curves;
    std::vector<SSampledCurve> loudestCurves;
    double binHz = 0.0;
    std::int64_t framesSent = 0;
    std::string error;
};

// The input opened and its state file read; before the module is loaded, so that a missing file
// fails at once.
bool OpenTrackInput(STrack& track, const SHostOptions& options, const std::vector<std::string>& inputs, std::FILE* err,
                    std::string& error) {
    for (const std::string& input : inputs) {
        if (!input.empty() && !track.outPath.empty() && IsSameFile(input, track.outPath)) {
            error = "the output file '" + track.outPath + "' is the input file '" + input +
                    "'; write the output to another file";
            return false;
        }
    }
    if (!track.input.Open(options, track.inputPath, error))
        return false;
    if (track.input.GetFileChannels() == 1)
        std::fprintf(err, "%s: the input%s is mono: its channel goes to both inputs of the plug-in\n", kProgramName,
                     inputs.size() == 1 ? "" : (" " + track.input.GetDescription()).c_str());
    if (!track.loadStatePath.empty()) {
        if (!ReadStateFile(track.loadStatePath, track.state, error))
            return false;
        if (const std::string truncated = TruncatedStateWarning(track.loadStatePath, track.state); !truncated.empty())
            Warn(err, truncated);
    }
    return true;
}

// The instance made, set up as the command line says and connected; `sendSlot` below 0 leaves
// its "Send as" slot as it is.
bool SetUpTrack(STrack& track, const SHostOptions& options, CPluginModule& module, int sendSlot, std::FILE* err,
                std::string& error) {
    const CInput& input = track.input;
    track.outFormat = ChooseDeliveredFileFormat(input.GetFileFormat(), input.GetFormat(), input.GetFileChannels(),
                                                input.GetSampleRate());
    if (!track.outPath.empty() && !track.writer.Create(track.outPath, track.outFormat.fileFormat, input.GetFormat(),
                                                       input.GetFileChannels(), input.GetSampleRate(), error))
        return false;
    track.delivered =
        std::make_unique<CDeliveredAudio>(input.GetFormat(), input.GetStreamChannels(), input.GetFrames(),
                                          track.outPath.empty() ? nullptr : &track.writer, input.GetFileChannels());
    track.session = std::make_unique<CGraphSession>(track.delivered.get());
    CGraphSession& session = *track.session;
    if (!session.CreateFilter(module, error))
        return false;
    if (!track.state.empty() && !session.LoadState(track.state, error)) {
        error = "'" + track.loadStatePath + "': " + error;
        return false;
    }
    for (const SParamSetting& param : options.params) {
        if (!session.SetParam(param.name, param.value, error))
            return false;
        if (track.index == 0) // said once: every instance takes the same value
            WarnIfOutOfRange(session, param, err);
    }
    for (const SMidiMapping& mapping : options.midiMappings) {
        if (!session.MapMidiInput(mapping, error))
            return false;
    }
    for (const SEnvelopeSetting& envelope : options.envelopes) {
        if (!session.AddEnvelope(envelope, error))
            return false;
    }
    if (sendSlot >= 0 && !session.SetModelParam("send_slot", sendSlot, error))
        return false;
    const WAVEFORMATEX format = MakeWaveFormat(input.GetFormat(), input.GetStreamChannels(), input.GetSampleRate());
    if (!session.Connect(format, options.blockFrames, error))
        return false;
    return options.midiControlChanges.empty() ||
           session.QueueMidiControlChanges(options.midiControlChanges, input.GetSampleRate(), error);
}

// The graph running, and the loudest levels listening to the curves' publications.
bool StartTrack(STrack& track, std::string& error) {
    CGraphSession& session = *track.session;
    if (!session.Start(error))
        return false;
    Orvik::Audio::Plugin::ICurveFactories* factories = session.GetCurveFactories(error);
    if (factories == nullptr)
        return false;
    // The loudest levels follow the analysis's bins as it starts: a fixed grid of a few points
    // per bin, on which every bin centre lies.
    float precision = 0.0f;
    if (!session.GetParam("Precision", precision, error))
        return false;
    const int rate = track.input.GetSampleRate();
    const double analysedHigh = std::min(kAnalysedHighHz, rate / 2.0);
    track.loudestNames = PeakCurveNames(EPeakSource::Loudest);
    track.loudest = std::make_unique<CLoudestSpectrum>(
        *factories, track.loudestNames, kAnalysedLowHz, analysedHigh,
        BinGridStepHz(AnalysisBinHz(rate, precision), analysedHigh - kAnalysedLowHz));
    if (!track.loudest->IsComplete()) {
        error = "the filter reports no \"" + track.loudestNames.front() + "\" curves";
        return false;
    }
    return true;
}

// The whole input delivered block by block; `onBlock(framesSent)` after each, false to stop.
template <class OnBlock>
bool StreamTrack(STrack& track, const SHostOptions& options, OnBlock&& onBlock, std::string& error) {
    for (;;) {
        // Read straight into the block the source delivers.
        std::int64_t frames = 0;
        const auto read = [&](BYTE* buffer, int capacity) {
            return track.input.Read(buffer, std::min(options.blockFrames, capacity));
        };
        if (!track.session->DeliverRead(read, frames, error))
            return false;
        if (frames < 0) {
            error = "cannot read '" + track.inputPath + "' after frame " + std::to_string(track.framesSent);
            return false;
        }
        if (frames == 0)
            return true;
        if (options.peakSource == EPeakSource::Loudest)
            track.loudest->Collect();
        track.framesSent += frames;
        if (!onBlock(track.framesSent, error))
            return false;
    }
}

// What the report takes from the instance, then its end of stream and its saved state.
bool FinishTrack(STrack& track, const SHostOptions& options, std::string& error) {
    CGraphSession& session = *track.session;
    // The curves as the input left them, before the tail lets them fall to the floor.
    track.curves = session.ReadCurves(error);
    if (track.curves.empty()) {
        if (error.empty())
            error = "the filter reported no curves";
        return false;
    }
    if (options.peakSource == EPeakSource::Loudest) {
        // The end of the input counts too, for inputs shorter than a publication period.
        track.loudest->Collect(true);
        for (std::size_t i = 0; i < track.loudestNames.size(); ++i)
            track.loudestCurves.push_back(track.loudest->GetLoudest(i));
    }
    track.loudest.reset();
    float precision = 0.0f;
    if (!session.GetParam("Precision", precision, error))
        return false;
    track.binHz = AnalysisBinHz(track.input.GetSampleRate(), precision);
    if (!session.EndStream(error))
        return false;
    if (!track.saveStatePath.empty()) {
        if (!session.SaveState(track.state, error))
            return false;
        errno = 0;
        if (!Orvik::CoreUtilities::WriteFileAtomically(track.saveStatePath.c_str(), track.state.data(),
                                                       track.state.size())) {
            error = "cannot write '" + track.saveStatePath + "': " + SystemReason(errno);
            return false;
        }
    }
    session.Stop();
    return true;
}

// The delivered audio and the curves written to the input's files, once its graph is gone.
bool WriteTrackFiles(STrack& track, std::string& error) {
    if (!track.delivered->GetError().empty()) {
        error = track.delivered->GetError();
        return false;
    }
    if (!track.outPath.empty() && !track.writer.Commit(error))
        return false;
    if (track.csvPath.empty())
        return true;
    const double low = track.curves.front().lowHz;
    const double high = std::min(track.curves.front().highHz, track.input.GetSampleRate() / 2.0);
    errno = 0;
    if (!Orvik::CoreUtilities::WriteTextFileAtomically(track.csvPath.c_str(),
                                                       FormatCurvesCsv(track.curves, low, high))) {
        error = "cannot write '" + track.csvPath + "': " + SystemReason(errno);
        return false;
    }
    return true;
}

// The input's block of the report, from its "Input:" line to its peaks; `editorLine` follows the
// "Delivered:" line.
bool FormatTrackReport(const STrack& track, const SHostOptions& options, const std::string& editorLine,
                       std::string& report, std::string& error) {
    const CInput& input = track.input;
    const CDeliveredAudio& delivered = *track.delivered;
    report += "Input: " + input.GetDescription() + ", " + std::to_string(input.GetSampleRate()) + " Hz, " +
              std::to_string(input.GetFileChannels()) +
              (input.GetFileChannels() == 1 ? " channel of " : " channels of ") + input.GetEncoding() + ", " +
              std::to_string(input.GetFrames()) + " frames (" +
              Format("%.2f s)\n", static_cast<double>(input.GetFrames()) / input.GetSampleRate());
    report += "Delivered: " + std::to_string(delivered.GetInputFramesReceived()) +
              " frames for the input, then a tail of " + std::to_string(delivered.GetTailFrames()) + " frames" +
              (delivered.GetTailFrames() == 0 ? std::string()
               : delivered.IsTailSilent()     ? " (silent)"
                                              : " (not silent)") +
              "\n";
    report += editorLine;
    if (!track.outPath.empty()) {
        report += "Output: '" + track.outPath + "', " +
                  DescribeDeliveredFileFormat(track.outFormat, input.GetFileFormat(), !track.inputPath.empty()) + "\n";
    }
    const double nyquist = input.GetSampleRate() / 2.0;
    report += "Analysed: " + FormatHz(kAnalysedLowHz) + " to " + FormatHz(std::min(kAnalysedHighHz, nyquist));
    if (nyquist > kAnalysedHighHz)
        report += "; the input reaches " + FormatHz(nyquist) + ": nothing above 22 kHz is analysed";
    report += "\n";
    const double neighbourhoodHz = kPeakNeighbourhoodBins * track.binHz;
    const std::vector<std::string> names = PeakCurveNames(options.peakSource);
    for (std::size_t channel = 0; channel < names.size(); ++channel) {
        const std::string heading = names[channel] + PeakSourceText(options.peakSource);
        if (options.peakSource == EPeakSource::Loudest) {
            report +=
                FormatPeaks(heading, FindPeaks(track.loudestCurves[channel], options.peaksPerChannel, neighbourhoodHz));
            continue;
        }
        const auto curve = std::find_if(track.curves.begin(), track.curves.end(),
                                        [&](const SNamedCurve& named) { return named.name == names[channel]; });
        if (curve == track.curves.end()) {
            error = "the filter reports no curve \"" + names[channel] + "\"";
            return false;
        }
        report += FormatPeaks(heading, FindPeaks(curve->curve, curve->lowHz, std::min(curve->highHz, nyquist),
                                                 options.peaksPerChannel, neighbourhoodHz));
    }
    return true;
}

// A failure of one of `count` inputs' instances, naming the input when there are several.
std::string TrackFailure(const STrack& track, std::size_t count, const std::string& error) {
    return count == 1
               ? error
               : "input " + std::to_string(track.index + 1) + " (" + track.input.GetDescription() + "): " + error;
}

// Runs `work(track, error)` for every track: on the calling thread for one, otherwise on a
// thread of each track's own, all at once. False with the first failure in the inputs' order,
// which names its input when there are several.
template <class Work> bool ForEachTrack(std::vector<std::unique_ptr<STrack>>& tracks, Work&& work, std::string& error) {
    if (tracks.size() == 1)
        return work(*tracks.front(), error);
    const auto run = [&work](STrack& track) {
        try {
            if (!work(track, track.error) && track.error.empty())
                track.error = "failed";
        } catch (const std::bad_alloc&) {
            track.error = "out of memory";
        } catch (const std::exception& exception) {
            track.error = std::string("internal error: ") + exception.what();
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(tracks.size());
    for (const std::unique_ptr<STrack>& track : tracks)
        threads.emplace_back(run, std::ref(*track));
    for (std::thread& thread : threads)
        thread.join();
    for (const std::unique_ptr<STrack>& track : tracks) {
        if (!track->error.empty()) {
            error = TrackFailure(*track, tracks.size(), track->error);
            return false;
        }
    }
    return true;
}

// Releases the tracks' graphs, and with them their filters, when it goes; the loudest levels
// first, which listen to the filters' curves.
class CTrackGraphs {
public:
    explicit CTrackGraphs(std::vector<std::unique_ptr<STrack>>& tracks) : m_tracks(tracks) {}
    ~CTrackGraphs() {
        for (const std::unique_ptr<STrack>& track : m_tracks) {
            track->loudest.reset();
            track->session.reset();
        }
    }
    CTrackGraphs(const CTrackGraphs&) = delete;
    CTrackGraphs& operator=(const CTrackGraphs&) = delete;

private:
    std::vector<std::unique_ptr<STrack>>& m_tracks;
};

} // namespace

int RunHostWithOptions(const SHostOptions& options, std::FILE* out, std::FILE* err) {
    // Whatever the plug-in asks a user is answered as Escape answers it and shown on stderr.
    const auto responder = std::make_shared<CHostModalResponder>(kProgramName, err);
    const CModalResponderScope responderScope(responder);
    std::string error;
    if (!options.registryFolder.empty())
        setenv("ORVIK_REGISTRY_DIR", options.registryFolder.c_str(), 1);

    std::string skinFile;
    if (!options.skinFile.empty() && !ResolveSkinFile(options.skinFile, skinFile, error))
        return Fail(err, error);
    // Declared before the tracks: their curves are the module's objects.
    CPluginModule module;
    // One instance per input, as a music host makes one per track.
    const std::vector<std::string> inputs = InputFiles(options);
    std::vector<std::unique_ptr<STrack>> tracks;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        auto track = std::make_unique<STrack>();
        track->index = i;
        track->inputPath = inputs[i];
        track->csvPath = PathForInput(options.csvFiles, i);
        track->outPath = PathForInput(options.outFiles, i);
        track->saveStatePath = PathForInput(options.saveStateFiles, i);
        track->loadStatePath = PathForInput(options.loadStateFiles, i);
        if (!OpenTrackInput(*track, options, inputs, err, error))
            return Fail(err, error);
        tracks.push_back(std::move(track));
    }

    if (!module.Load(options.modulePath.empty() ? DefaultModulePath() : options.modulePath, error))
        return Fail(err, error);
    if (!EnsureRegistered(module, options.forceRegistration, error))
        return Fail(err, error);
    const std::string filterName = RegisteredFilterName();

    std::string editorLine;
    {
        const CTrackGraphs graphs(tracks);
        // Declared after the graphs, so that a page still open is closed before the filters go.
        CEditorFrames editor(options, skinFile, tracks.front()->input.GetSampleRate(), err);
        // Every instance is set up and started before any streams. With several, instance k sends
        // its spectrum to the shared track k, for the others' editors to show.
        for (const std::unique_ptr<STrack>& track : tracks) {
            const int sendSlot = tracks.size() == 1             ? -1
                                 : track->index < kSharedTracks ? static_cast<int>(track->index) + 1
                                                                : 0;
            if (!SetUpTrack(*track, options, module, sendSlot, err, error))
                return Fail(err, TrackFailure(*track, tracks.size(), error));
        }
        for (const std::unique_ptr<STrack>& track : tracks) {
            if (!StartTrack(*track, error))
                return Fail(err, TrackFailure(*track, tracks.size(), error));
        }
        if (!editor.Open(module, tracks.front()->session->GetFilter(), error))
            return Fail(err, error);

        std::int64_t totalFrames = 0;
        double longestSeconds = 0.0;
        for (const std::unique_ptr<STrack>& track : tracks) {
            totalFrames += track->input.GetFrames();
            longestSeconds =
                std::max(longestSeconds, static_cast<double>(track->input.GetFrames()) / track->input.GetSampleRate());
        }
        CProgressBar progress(err, totalFrames,
                              ShouldShowProgress(options.progress, isatty(fileno(err)) != 0, longestSeconds));
        std::mutex progressLock;
        std::int64_t framesSent = 0;
        // One input streams on this thread with the editor's frames between its blocks; several
        // each on a thread of their own, and the editor's frames run once all have streamed.
        const bool single = tracks.size() == 1;
        const auto stream = [&](STrack& track, std::string& streamError) {
            std::int64_t lastSent = 0;
            return StreamTrack(
                track, options,
                [&](std::int64_t sent, std::string& blockError) {
                    const std::lock_guard<std::mutex> lock(progressLock);
                    framesSent += sent - lastSent;
                    lastSent = sent;
                    progress.Update(framesSent);
                    return !single || editor.Advance(sent, false, blockError);
                },
                streamError);
        };
        if (!ForEachTrack(tracks, stream, error))
            return Fail(err, error);
        if (!editor.Advance(tracks.front()->framesSent, true, error))
            return Fail(err, error);
        editorLine = editor.ReportLine();
        const auto finish = [&options](STrack& track, std::string& finishError) {
            return FinishTrack(track, options, finishError);
        };
        if (!ForEachTrack(tracks, finish, error))
            return Fail(err, error);
    }
    for (const std::unique_ptr<STrack>& track : tracks) {
        if (!WriteTrackFiles(*track, error))
            return Fail(err, TrackFailure(*track, tracks.size(), error));
    }

    std::string report = (filterName.empty() ? std::string("(unregistered filter)") : filterName) + ", module " +
                         module.GetPath() + "\n";
    for (const std::unique_ptr<STrack>& track : tracks) {
        if (!FormatTrackReport(*track, options, track->index == 0 ? editorLine : std::string(), report, error))
            return Fail(err, error);
    }
    std::fputs(report.c_str(), out);
    if (responder->GetErrorBoxes() > 0)
        return Fail(err, "the plug-in reported " + std::to_string(responder->GetErrorBoxes()) +
                             (responder->GetErrorBoxes() == 1 ? " error" : " errors") + " in a message box");
    return kExitSuccess;
}

} // namespace SondrelHost
