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
#include <iterator>
#include <memory>
#include <new>
#include <optional>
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
    bool Open(const SHostOptions& options, std::string& error) {
        if (options.inputFile.empty()) {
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
        if (!m_reader.Open(options.inputFile, error))
            return false;
        if (m_reader.GetChannels() > kMaxInputChannels) {
            error = "'" + options.inputFile + "' has " + std::to_string(m_reader.GetChannels()) +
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
        m_description = "'" + options.inputFile + "'";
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

int RunHostWithOptions(const SHostOptions& options, std::FILE* out, std::FILE* err) {
    // Whatever the plug-in asks a user is answered as Escape answers it and shown on stderr.
    const auto responder = std::make_shared<CHostModalResponder>(kProgramName, err);
    const CModalResponderScope responderScope(responder);
    std::string error;
    if (!options.registryFolder.empty())
        setenv("ORVIK_REGISTRY_DIR", options.registryFolder.c_str(), 1);

    if (!options.inputFile.empty() && !options.outFile.empty() && IsSameFile(options.inputFile, options.outFile))
        return Fail(err, "the output file '" + options.outFile + "' is the input file '" + options.inputFile +
                             "'; write the output to another file");
    std::string skinFile;
    if (!options.skinFile.empty() && !ResolveSkinFile(options.skinFile, skinFile, error))
        return Fail(err, error);
    CInput input;
    if (!input.Open(options, error))
        return Fail(err, error);
    if (input.GetFileChannels() == 1)
        std::fprintf(err, "%s: the input is mono: its channel goes to both inputs of the plug-in\n", kProgramName);
    std::vector<BYTE> state;
    if (!options.loadStateFile.empty()) {
        if (!ReadStateFile(options.loadStateFile, state, error))
            return Fail(err, error);
        if (const std::string truncated = TruncatedStateWarning(options.loadStateFile, state); !truncated.empty())
            Warn(err, truncated);
    }

    CPluginModule module;
    if (!module.Load(options.modulePath.empty() ? DefaultModulePath() : options.modulePath, error))
        return Fail(err, error);
    if (!EnsureRegistered(module, options.forceRegistration, error))
        return Fail(err, error);
    const std::string filterName = RegisteredFilterName();

    CAudioFileWriter writer;
    const SDeliveredFileFormat outFormat = ChooseDeliveredFileFormat(input.GetFileFormat(), input.GetFormat(),
                                                                     input.GetFileChannels(), input.GetSampleRate());
    if (!options.outFile.empty() && !writer.Create(options.outFile, outFormat.fileFormat, input.GetFormat(),
                                                   input.GetFileChannels(), input.GetSampleRate(), error))
        return Fail(err, error);
    CDeliveredAudio delivered(input.GetFormat(), input.GetStreamChannels(), input.GetFrames(),
                              options.outFile.empty() ? nullptr : &writer, input.GetFileChannels());

    std::vector<SNamedCurve> curves;
    std::vector<SSampledCurve> loudestCurves;
    double binHz = 0.0;
    std::int64_t framesSent = 0;
    std::string editorLine;
    {
        CGraphSession session(&delivered);
        // Declared after the session, so that a page still open is closed before the filter goes.
        CEditorFrames editor(options, skinFile, input.GetSampleRate(), err);
        if (!session.CreateFilter(module, error))
            return Fail(err, error);
        if (!state.empty() && !session.LoadState(state, error))
            return Fail(err, "'" + options.loadStateFile + "': " + error);
        for (const SParamSetting& param : options.params) {
            if (!session.SetParam(param.name, param.value, error))
                return Fail(err, error);
            WarnIfOutOfRange(session, param, err);
        }
        for (const SMidiMapping& mapping : options.midiMappings) {
            if (!session.MapMidiInput(mapping, error))
                return Fail(err, error);
        }
        for (const SEnvelopeSetting& envelope : options.envelopes) {
            if (!session.AddEnvelope(envelope, error))
                return Fail(err, error);
        }
        const WAVEFORMATEX format = MakeWaveFormat(input.GetFormat(), input.GetStreamChannels(), input.GetSampleRate());
        if (!session.Connect(format, options.blockFrames, error))
            return Fail(err, error);
        if (!options.midiControlChanges.empty() &&
            !session.QueueMidiControlChanges(options.midiControlChanges, input.GetSampleRate(), error))
            return Fail(err, error);
        if (!session.Start(error))
            return Fail(err, error);
        Orvik::Audio::Plugin::ICurveFactories* factories = session.GetCurveFactories(error);
        if (factories == nullptr)
            return Fail(err, error);
        // The loudest levels follow the analysis's bins as it starts: a fixed grid of a few points
        // per bin, on which every bin centre lies.
        float precision = 0.0f;
        if (!session.GetParam("Precision", precision, error))
            return Fail(err, error);
        const double analysedHigh = std::min(kAnalysedHighHz, input.GetSampleRate() / 2.0);
        const std::vector<std::string> loudestNames = PeakCurveNames(EPeakSource::Loudest);
        CLoudestSpectrum loudest(
            *factories, loudestNames, kAnalysedLowHz, analysedHigh,
            BinGridStepHz(AnalysisBinHz(input.GetSampleRate(), precision), analysedHigh - kAnalysedLowHz));
        if (!loudest.IsComplete())
            return Fail(err, "the filter reports no \"" + loudestNames.front() + "\" curves");

        if (!editor.Open(module, session.GetFilter(), error))
            return Fail(err, error);

        const double seconds = static_cast<double>(input.GetFrames()) / input.GetSampleRate();
        CProgressBar progress(err, input.GetFrames(),
                              ShouldShowProgress(options.progress, isatty(fileno(err)) != 0, seconds));
        for (;;) {
            // Read straight into the block the source delivers.
            std::int64_t frames = 0;
            const auto read = [&](BYTE* buffer, int capacity) {
                return input.Read(buffer, std::min(options.blockFrames, capacity));
            };
            if (!session.DeliverRead(read, frames, error))
                return Fail(err, error);
            if (frames < 0)
                return Fail(err, "cannot read '" + options.inputFile + "' after frame " + std::to_string(framesSent));
            if (frames == 0)
                break;
            if (options.peakSource == EPeakSource::Loudest)
                loudest.Collect();
            framesSent += frames;
            progress.Update(framesSent);
            if (!editor.Advance(framesSent, false, error))
                return Fail(err, error);
        }
        if (!editor.Advance(framesSent, true, error))
            return Fail(err, error);
        editorLine = editor.ReportLine();
        // The curves as the input left them, before the tail lets them fall to the floor.
        curves = session.ReadCurves(error);
        if (curves.empty())
            return Fail(err, error.empty() ? "the filter reported no curves" : error);
        if (options.peakSource == EPeakSource::Loudest) {
            // The end of the input counts too, for inputs shorter than a publication period.
            loudest.Collect(true);
            for (std::size_t i = 0; i < loudestNames.size(); ++i)
                loudestCurves.push_back(loudest.GetLoudest(i));
        }
        if (!session.GetParam("Precision", precision, error))
            return Fail(err, error);
        binHz = AnalysisBinHz(input.GetSampleRate(), precision);
        if (!session.EndStream(error))
            return Fail(err, error);
        if (!options.saveStateFile.empty()) {
            if (!session.SaveState(state, error))
                return Fail(err, error);
            errno = 0;
            if (!Orvik::CoreUtilities::WriteFileAtomically(options.saveStateFile.c_str(), state.data(), state.size()))
                return Fail(err, "cannot write '" + options.saveStateFile + "': " + SystemReason(errno));
        }
        session.Stop();
    }
    if (!delivered.GetError().empty())
        return Fail(err, delivered.GetError());
    if (!options.outFile.empty() && !writer.Commit(error))
        return Fail(err, error);

    const double nyquist = input.GetSampleRate() / 2.0;
    if (!options.csvFile.empty()) {
        double low = curves.front().lowHz;
        double high = std::min(curves.front().highHz, nyquist);
        errno = 0;
        if (!Orvik::CoreUtilities::WriteTextFileAtomically(options.csvFile.c_str(), FormatCurvesCsv(curves, low, high)))
            return Fail(err, "cannot write '" + options.csvFile + "': " + SystemReason(errno));
    }

    std::string report = (filterName.empty() ? std::string("(unregistered filter)") : filterName) + ", module " +
                         module.GetPath() + "\n";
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
    if (!options.outFile.empty()) {
        report += "Output: '" + options.outFile + "', " +
                  DescribeDeliveredFileFormat(outFormat, input.GetFileFormat(), !options.inputFile.empty()) + "\n";
    }
    report += "Analysed: " + FormatHz(kAnalysedLowHz) + " to " + FormatHz(std::min(kAnalysedHighHz, nyquist));
    if (nyquist > kAnalysedHighHz)
        report += "; the input reaches " + FormatHz(nyquist) + ": nothing above 22 kHz is analysed";
    report += "\n";
    const double neighbourhoodHz = kPeakNeighbourhoodBins * binHz;
    const std::vector<std::string> names = PeakCurveNames(options.peakSource);
    for (std::size_t channel = 0; channel < names.size(); ++channel) {
        const std::string heading = names[channel] + PeakSourceText(options.peakSource);
        if (options.peakSource == EPeakSource::Loudest) {
            report += FormatPeaks(heading, FindPeaks(loudestCurves[channel], options.peaksPerChannel, neighbourhoodHz));
            continue;
        }
        const auto curve = std::find_if(curves.begin(), curves.end(),
                                        [&](const SNamedCurve& named) { return named.name == names[channel]; });
        if (curve == curves.end())
            return Fail(err, "the filter reports no curve \"" + names[channel] + "\"");
        report += FormatPeaks(heading, FindPeaks(curve->curve, curve->lowHz, std::min(curve->highHz, nyquist),
                                                 options.peaksPerChannel, neighbourhoodHz));
    }
    std::fputs(report.c_str(), out);
    if (responder->GetErrorBoxes() > 0)
        return Fail(err, "the plug-in reported " + std::to_string(responder->GetErrorBoxes()) +
                             (responder->GetErrorBoxes() == 1 ? " error" : " errors") + " in a message box");
    return kExitSuccess;
}

} // namespace SondrelHost
