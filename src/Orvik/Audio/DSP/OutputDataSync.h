// When a filter's outputs are due for publication: a sample counter against a period derived
// from the sample rate and the output refresh rate.
#pragma once

namespace Orvik::Audio::DSP {

class IOutputDataSync {
public:
    // True when the outputs are due for publication.
    virtual bool IsSyncNeeded() const = 0;
    // Starts a new period; called when a publication starts.
    virtual void ResetSync() = 0;
    // Publications per second.
    virtual void SetRefreshRate(double rate) = 0;
    virtual double GetRefreshRate() const = 0;
    virtual ~IOutputDataSync() = default;
};

// The default synchronisation. Its owner advances the counter; until configured every check
// reports a sync as due (0 >= 0).
class COutputDataSync : public virtual IOutputDataSync {
public:
    COutputDataSync() = default;

    bool IsSyncNeeded() const override { return m_elapsed >= m_period; }
    void ResetSync() override { m_elapsed = 0; }
    void SetRefreshRate(double rate) override;
    double GetRefreshRate() const override { return m_refreshRate; }

    // Recomputes the period and makes the first check after the change report a sync as due.
    void SetSamplingRate(double rate);
    // Advances the counter, saturating at the largest int so a long run without publication
    // keeps reporting a sync as due instead of wrapping.
    void AddSamples(int count);

    int GetPeriod() const { return m_period; }
    int GetElapsed() const { return m_elapsed; }

private:
    int m_elapsed = 0;
    int m_period = 0;
    double m_refreshRate = 0.0;
    double m_sampleRate = 0.0;
};

} // namespace Orvik::Audio::DSP
