// The host program's run: the order in which a music host drives the filter.
#include "HostRun.h"

#include "AudioFile.h"
#include "DeliveredAudio.h"
#include "GraphSession.h"
#include "PluginModule.h"
#include "ProgressBar.h"
#include "SignalSource.h"
#include "SpectrumReport.h"
#include "Validation.h"

#include "Orvik/Core/ClassicNumbers.h"
#include "Orvik/CoreUtilities/AtomicFile.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>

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
// A saved state is a few kilobytes; anything this large is not one.
constexpr std::streamoff kMaxStateFileBytes = 64 << 20;

std::string Format(const char* format, double value) {
    char text[64];
    Orvik::Core::FormatClassic(text, sizeof text, format, value);
    return text;
}

int Fail(std::FILE* err, const std::string& message) {
    std::fprintf(err, "%s: %s\n", kProgramName, message.c_str());
    return kExitFailure;
}

bool ReadWholeFile(const std::string& path, std::vector<BYTE>& bytes, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read '" + path + "'";
        return false;
    }
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    if (size < 0 || size > kMaxStateFileBytes) {
        error = "'" + path + "' is not a saved state";
        return false;
    }
    file.seekg(0, std::ios::beg);
    bytes.resize(static_cast<std::size_t>(size));
    if (size > 0 && !file.read(reinterpret_cast<char*>(bytes.data()), size)) {
        error = "cannot read '" + path + "'";
        return false;
    }
    return true;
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
            m_channels = 2;
            m_sampleRate = static_cast<int>(options.sampleRate);
            m_frames = std::max<std::int64_t>(1, std::llround(options.seconds * options.sampleRate));
            m_description = "built-in signal (";
            for (const SToneSpec& tone : options.tones)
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

private:
    CAudioFileReader m_reader;
    std::unique_ptr<CSignalGenerator> m_generator;
    ESampleFormat m_format = ESampleFormat::Float32;
    int m_channels = 0;
    int m_sampleRate = 0;
    std::int64_t m_frames = 0;
    std::string m_description;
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

// SIGINT and SIGTERM stop the run: the temporary files of outputs not yet complete go, and the
// exit status is the shell's for a death by that signal.
extern "C" void RemoveTemporariesAndExit(int signalNumber) {
    Orvik::CoreUtilities::RemovePendingTemporaryFiles();
    _exit(128 + signalNumber);
}

// The per-channel spectra of the report: the instant spectra of the two channels.
bool IsChannelSpectrum(const std::string& name) {
    return name == "Instant Spectrum(1)" || name == "Instant Spectrum(2)";
}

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
    std::string error;
    if (!options.registryFolder.empty())
        setenv("ORVIK_REGISTRY_DIR", options.registryFolder.c_str(), 1);

    if (!options.inputFile.empty() && !options.outFile.empty() && IsSameFile(options.inputFile, options.outFile))
        return Fail(err, "the output file '" + options.outFile + "' is the input file '" + options.inputFile +
                             "'; write the output to another file");
    CInput input;
    if (!input.Open(options, error))
        return Fail(err, error);
    if (input.GetFileChannels() == 1)
        std::fprintf(err, "%s: the input is mono: its channel goes to both inputs of the plug-in\n", kProgramName);
    std::vector<BYTE> state;
    if (!options.loadStateFile.empty() && !ReadWholeFile(options.loadStateFile, state, error))
        return Fail(err, error);

    CPluginModule module;
    if (!module.Load(options.modulePath.empty() ? DefaultModulePath() : options.modulePath, error))
        return Fail(err, error);
    if (!EnsureRegistered(module, options.forceRegistration, error))
        return Fail(err, error);
    const std::string filterName = RegisteredFilterName();

    CAudioFileWriter writer;
    if (!options.outFile.empty() &&
        !writer.Create(options.outFile, input.GetFileFormat(), input.GetFormat(), input.GetFileChannels(),
                       input.GetSampleRate(), error))
        return Fail(err, error);
    CDeliveredAudio delivered(input.GetFormat(), input.GetStreamChannels(), input.GetFrames(),
                              options.outFile.empty() ? nullptr : &writer, input.GetFileChannels());

    std::vector<SNamedCurve> curves;
    std::int64_t framesSent = 0;
    {
        CGraphSession session(&delivered);
        if (!session.CreateFilter(module, error))
            return Fail(err, error);
        if (!state.empty() && !session.LoadState(state, error))
            return Fail(err, "'" + options.loadStateFile + "': " + error);
        for (const SParamSetting& param : options.params) {
            if (!session.SetParam(param.name, param.value, error))
                return Fail(err, error);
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

        const double seconds = static_cast<double>(input.GetFrames()) / input.GetSampleRate();
        CProgressBar progress(err, input.GetFrames(), ShouldShowProgress(options.progress, isatty(fileno(err)) != 0, seconds));
        std::vector<BYTE> block(static_cast<std::size_t>(options.blockFrames) * format.nBlockAlign);
        for (;;) {
            const std::int64_t frames = input.Read(block.data(), options.blockFrames);
            if (frames < 0)
                return Fail(err, "cannot read '" + options.inputFile + "' after frame " + std::to_string(framesSent));
            if (frames == 0)
                break;
            if (!session.Deliver(block.data(), static_cast<int>(frames), error))
                return Fail(err, error);
            framesSent += frames;
            progress.Update(framesSent);
        }
        // The curves as the input left them, before the tail lets them fall to the floor.
        curves = session.ReadCurves(error);
        if (curves.empty())
            return Fail(err, error.empty() ? "the filter reported no curves" : error);
        if (!session.EndStream(error))
            return Fail(err, error);
        if (!options.saveStateFile.empty()) {
            if (!session.SaveState(state, error))
                return Fail(err, error);
            if (!Orvik::CoreUtilities::WriteFileAtomically(options.saveStateFile.c_str(), state.data(), state.size()))
                return Fail(err, "cannot write '" + options.saveStateFile + "'");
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
        if (!Orvik::CoreUtilities::WriteTextFileAtomically(options.csvFile.c_str(), FormatCurvesCsv(curves, low, high)))
            return Fail(err, "cannot write '" + options.csvFile + "'");
    }

    std::string report = (filterName.empty() ? std::string("(unregistered filter)") : filterName) + ", module " +
                         module.GetPath() + "\n";
    report += "Input: " + input.GetDescription() + ", " + std::to_string(input.GetSampleRate()) + " Hz, " +
              std::to_string(input.GetFileChannels()) + (input.GetFileChannels() == 1 ? " channel of " : " channels of ") +
              SampleFormatName(input.GetFormat()) + ", " + std::to_string(input.GetFrames()) + " frames (" +
              Format("%.2f s)\n", static_cast<double>(input.GetFrames()) / input.GetSampleRate());
    report += "Delivered: " + std::to_string(delivered.GetInputFramesReceived()) + " frames for the input, then a tail of " +
              std::to_string(delivered.GetTailFrames()) + " frames" +
              (delivered.GetTailFrames() == 0 ? std::string() : delivered.IsTailSilent() ? " (silent)" : " (not silent)") +
              "\n";
    for (const SNamedCurve& curve : curves) {
        if (!IsChannelSpectrum(curve.name))
            continue;
        const std::vector<SPeak> peaks =
            FindPeaks(curve.curve, curve.lowHz, std::min(curve.highHz, nyquist), options.peaksPerChannel);
        report += FormatPeaks(curve.name, peaks);
    }
    std::fputs(report.c_str(), out);
    return kExitSuccess;
}

} // namespace SondrelHost
