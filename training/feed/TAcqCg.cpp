#include "TAcqCg.h"

#include <veltra.h>

#include <QCoreApplication>

namespace training {

TAcqCg::Calls TAcqCg::libraryCalls()
{
    return {[] { return VTStartAcquiCG(); },
            [](float *x, float *y, float *w) { return VTReadCG(x, y, w); },
            [] { return VTStopAcquiCG(); }};
}

TAcqCg::TAcqCg(Calls calls)
    : m_calls(std::move(calls))
{
}

TAcqCg::~TAcqCg()
{
    // The games halt the plate before they close; this only covers a feed left running.
    if (m_streaming)
        halt();
}

int32_t TAcqCg::start(SampleHandler handler)
{
    m_handler = std::move(handler);
    if (!m_streaming) {
        const int32_t started = m_calls.start();
        if (started != VT_OK)
            return started;
        m_streaming = true;
        m_reads = 0;
        m_samples = 0;
    }
    m_running = true;
    if (!m_inLoop)
        runLoop();
    return VT_OK;
}

void TAcqCg::runLoop()
{
    m_inLoop = true;
    while (m_running) {
        float x = m_x;
        float y = m_y;
        float w = m_w;
        ++m_reads;
        const bool fresh = m_calls.read(&x, &y, &w) == VT_OK;
        if (fresh) {
            m_x = x;
            m_y = y;
            m_w = w;
            const auto now = std::chrono::steady_clock::now();
            if (m_samples++ == 0)
                m_firstSample = now;
            m_lastSample = now;
            // Only a fresh sample moves anything: a read that failed keeps the last values
            // but must not repeat their move (a differential object would drift on).
            // A copy: the handler may stop the game or hand in another handler.
            const SampleHandler handler = m_handler;
            if ((x != 0.0f || y != 0.0f) && handler)
                handler(x, y);
        }
        // The game window's buttons and timers run here, between two samples; pause or
        // stop among them ends the loop before another read.
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    m_inLoop = false;
}

void TAcqCg::pause()
{
    m_running = false;
    if (m_streaming)
        halt();
}

void TAcqCg::stop()
{
    m_running = false;
    if (m_streaming)
        halt();
}

void TAcqCg::halt()
{
    m_streaming = false;
    m_calls.stop();
}

double TAcqCg::samplesPerSecond() const
{
    if (m_samples < 2)
        return 0.0;
    const std::chrono::duration<double> span = m_lastSample - m_firstSample;
    return span.count() > 0.0 ? (m_samples - 1) / span.count() : 0.0;
}

TAcqCg &feed()
{
    static TAcqCg instance;
    return instance;
}

} // namespace training
