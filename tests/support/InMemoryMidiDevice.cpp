/*
 * Keeps all of the fake device's bookkeeping in one State behind one mutex, shared by the device
 * and every port it opens, so ports keep working after the device is gone. Opening a listed,
 * unrefused identifier adds an Input or Output record to the open lists, and destroying the port
 * removes it. Outputs turn each send into Sent records for record, which appends them and calls
 * the observer outside the lock. Delivery walks the started inputs and calls their callbacks under
 * each input's own delivery mutex, which stop also takes, so stop waits out a callback in
 * progress.
 */
#include "support/InMemoryMidiDevice.h"

#include <algorithm>
#include <map>
#include <mutex>

struct InMemoryMidiDevice::State
{
    // One opened input, shared by its port and the open list: the callback it was opened with and
    // whether it is started.
    struct Input
    {
        juce::String identifier;
        juce::MidiInputCallback* callback = nullptr;
        bool started = false;
        // Held while a message is being delivered; stopping waits for it, as a real device's
        // stop waits for its callback to return.
        std::recursive_mutex delivery;
    };

    // One opened output; running follows start and stopBackgroundThread and is stamped on each
    // message sent through it.
    struct Output
    {
        juce::String identifier;
        bool running = false;
    };

    // Guards every field of State and the started and running flags of the records.
    mutable std::mutex lock;
    juce::Array<juce::MidiDeviceInfo> inputs, outputs;
    // Checked only when a port is opened, so ports that are already open stay open.
    juce::StringArray refused;
    std::vector<Sent> sent;
    std::vector<std::shared_ptr<Input>> openInputs;
    std::vector<std::shared_ptr<Output>> openOutputs;
    // Keyed by identifier rather than by port, so the counts survive the port being closed and add
    // up across reopenings.
    std::map<juce::String, int> clears, stops;
    bool refuseBlocks = false;
    std::function<void(const Sent&)> observer;
    // Shared by all outputs and always rising; a refused block takes no number.
    int nextBlock = 0;

    void record(std::vector<Sent> messages)
    {
        std::function<void(const Sent&)> notify;
        {
            const std::lock_guard<std::mutex> sl(lock);
            sent.insert(sent.end(), messages.begin(), messages.end());
            // The observer is copied under the lock and called after the lock is released, so an
            // observer that sends or delivers again does not deadlock on this non-recursive mutex.
            notify = observer;
        }
        if (notify)
            for (const auto& m : messages)
                notify(m);
    }

    template <typename Deliver>
    int deliverToStarted(Deliver&& deliverTo)
    {
        std::vector<std::shared_ptr<Input>> targets;
        {
            const std::lock_guard<std::mutex> sl(lock);
            // The list is copied so that ports may open or close while callbacks run; the shared
            // pointers keep each copied Input alive even if its port is destroyed meanwhile.
            targets = openInputs;
        }

        int taken = 0;
        for (auto& input : targets)
        {
            // Taken before checking started and held through the callback, so once stop has
            // returned no further callback starts. Being recursive, it lets a callback on this
            // thread deliver again or stop its port without blocking.
            const std::lock_guard<std::recursive_mutex> busy(input->delivery);
            juce::MidiInputCallback* callback = nullptr;
            {
                const std::lock_guard<std::mutex> sl(lock);
                if (input->started)
                    callback = input->callback;
            }
            // Inputs that are open but not started, or were stopped, are skipped and not counted.
            if (callback != nullptr)
            {
                deliverTo(*callback);
                ++taken;
            }
        }
        return taken;
    }
};

namespace
{
class InMemoryInput : public MidiInputPort
{
public:
    InMemoryInput(std::shared_ptr<InMemoryMidiDevice::State> s, std::shared_ptr<InMemoryMidiDevice::State::Input> in)
        : state(std::move(s)), input(std::move(in))
    {
    }

    ~InMemoryInput() override
    {
        // Stopping first lets a delivery in progress finish before the record leaves the open
        // list.
        stop();
        const std::lock_guard<std::mutex> sl(state->lock);
        auto& open = state->openInputs;
        open.erase(std::remove(open.begin(), open.end(), input), open.end());
    }

    void start() override
    {
        const std::lock_guard<std::mutex> sl(state->lock);
        input->started = true;
    }

    void stop() override
    {
        // Same lock order as delivery, delivery mutex before the state lock, so the two never wait
        // on each other in reverse.
        const std::lock_guard<std::recursive_mutex> busy(input->delivery);
        const std::lock_guard<std::mutex> sl(state->lock);
        input->started = false;
    }

private:
    std::shared_ptr<InMemoryMidiDevice::State> state;
    std::shared_ptr<InMemoryMidiDevice::State::Input> input;
};

class InMemoryOutput : public MidiOutputPort
{
public:
    InMemoryOutput(std::shared_ptr<InMemoryMidiDevice::State> s, std::shared_ptr<InMemoryMidiDevice::State::Output> out)
        : state(std::move(s)), output(std::move(out))
    {
    }

    ~InMemoryOutput() override
    {
        const std::lock_guard<std::mutex> sl(state->lock);
        auto& open = state->openOutputs;
        open.erase(std::remove(open.begin(), open.end(), output), open.end());
    }

    void sendBytesNow(const juce::uint8* data, int size) override
    {
        InMemoryMidiDevice::Sent message;
        message.output = output->identifier;
        message.bytes.assign(data, data + size);
        // A raw send uses the moment of the call as both start and due time; block, rate and timed
        // keep Sent's defaults.
        message.startMilliseconds = message.dueMilliseconds = juce::Time::getMillisecondCounterHiRes();
        {
            const std::lock_guard<std::mutex> sl(state->lock);
            message.backgroundThreadRunning = output->running;
        }
        state->record({ message });
    }

    bool sendBlockOfMessages(const juce::MidiBuffer& buffer, double startMilliseconds, double sampleRate) override
    {
        std::vector<InMemoryMidiDevice::Sent> messages;
        {
            const std::lock_guard<std::mutex> sl(state->lock);
            // A refused block records nothing and returns false before taking a block number.
            if (state->refuseBlocks)
                return false;
            const int block = state->nextBlock++;
            for (const auto metadata : buffer)
            {
                InMemoryMidiDevice::Sent message;
                message.output = output->identifier;
                message.bytes.assign(metadata.data, metadata.data + metadata.numBytes);
                message.timed = true;
                message.block = block;
                message.startMilliseconds = startMilliseconds;
                message.sampleRate = sampleRate;
                message.samplePosition = metadata.samplePosition;
                // A message at sample 480 of a block starting at 1000 ms at 48000 Hz is due at
                // 1000 + 480 * 1000 / 48000 = 1010 ms.
                message.dueMilliseconds = startMilliseconds + metadata.samplePosition * 1000.0 / sampleRate;
                message.backgroundThreadRunning = output->running;
                messages.push_back(std::move(message));
            }
        }
        // Called after the lock is released, since record takes it again.
        state->record(std::move(messages));
        return true;
    }

    void clearAllPendingMessages() override
    {
        const std::lock_guard<std::mutex> sl(state->lock);
        ++state->clears[output->identifier];
    }

    void startBackgroundThread() override
    {
        const std::lock_guard<std::mutex> sl(state->lock);
        output->running = true;
    }

    void stopBackgroundThread() override
    {
        const std::lock_guard<std::mutex> sl(state->lock);
        output->running = false;
        // Counted even when the thread was not running.
        ++state->stops[output->identifier];
    }

private:
    std::shared_ptr<InMemoryMidiDevice::State> state;
    std::shared_ptr<InMemoryMidiDevice::State::Output> output;
};

// Compares identifiers only, never names.
bool listed(const juce::Array<juce::MidiDeviceInfo>& devices, const juce::String& identifier)
{
    for (const auto& info : devices)
        if (info.identifier == identifier)
            return true;
    return false;
}
} // namespace

InMemoryMidiDevice::InMemoryMidiDevice() : state(std::make_shared<State>()) {}
InMemoryMidiDevice::~InMemoryMidiDevice() = default;

juce::MidiDeviceInfo InMemoryMidiDevice::device(const juce::String& name, const juce::String& identifier)
{
    return juce::MidiDeviceInfo(name, identifier);
}

void InMemoryMidiDevice::setInputs(const juce::Array<juce::MidiDeviceInfo>& devices)
{
    const std::lock_guard<std::mutex> sl(state->lock);
    state->inputs = devices;
}

void InMemoryMidiDevice::setOutputs(const juce::Array<juce::MidiDeviceInfo>& devices)
{
    const std::lock_guard<std::mutex> sl(state->lock);
    state->outputs = devices;
}

void InMemoryMidiDevice::refuseToOpen(const juce::String& identifier)
{
    const std::lock_guard<std::mutex> sl(state->lock);
    state->refused.addIfNotAlreadyThere(identifier);
}

void InMemoryMidiDevice::setRefuseBlocks(bool refuse)
{
    const std::lock_guard<std::mutex> sl(state->lock);
    state->refuseBlocks = refuse;
}

juce::Array<juce::MidiDeviceInfo> InMemoryMidiDevice::getAvailableInputs()
{
    const std::lock_guard<std::mutex> sl(state->lock);
    return state->inputs;
}

juce::Array<juce::MidiDeviceInfo> InMemoryMidiDevice::getAvailableOutputs()
{
    const std::lock_guard<std::mutex> sl(state->lock);
    return state->outputs;
}

std::unique_ptr<MidiInputPort> InMemoryMidiDevice::openInput(const juce::String& identifier, juce::MidiInputCallback& callback)
{
    const std::lock_guard<std::mutex> sl(state->lock);
    // Opening an identifier that is already open succeeds again and adds a second, independent
    // record.
    if (! listed(state->inputs, identifier) || state->refused.contains(identifier))
        return nullptr;

    auto input = std::make_shared<State::Input>();
    input->identifier = identifier;
    // The callback is kept by address and called while the port is started, so it has to stay
    // alive until the port is stopped or destroyed.
    input->callback = &callback;
    state->openInputs.push_back(input);
    return std::make_unique<InMemoryInput>(state, input);
}

std::unique_ptr<MidiOutputPort> InMemoryMidiDevice::openOutput(const juce::String& identifier)
{
    const std::lock_guard<std::mutex> sl(state->lock);
    if (! listed(state->outputs, identifier) || state->refused.contains(identifier))
        return nullptr;

    auto output = std::make_shared<State::Output>();
    output->identifier = identifier;
    state->openOutputs.push_back(output);
    return std::make_unique<InMemoryOutput>(state, output);
}

std::vector<InMemoryMidiDevice::Sent> InMemoryMidiDevice::sent() const
{
    const std::lock_guard<std::mutex> sl(state->lock);
    // Returns a copy, so the caller can read it while senders keep recording.
    return state->sent;
}

std::vector<std::vector<juce::uint8>> InMemoryMidiDevice::sentBytes() const
{
    std::vector<std::vector<juce::uint8>> bytes;
    // Takes one snapshot through sent, so all the bytes come from the same moment.
    for (const auto& message : sent())
        bytes.push_back(message.bytes);
    return bytes;
}

void InMemoryMidiDevice::clearSent()
{
    const std::lock_guard<std::mutex> sl(state->lock);
    // Clears only the sent messages; clear and stop counts and block numbers carry on.
    state->sent.clear();
}

void InMemoryMidiDevice::setSendObserver(std::function<void(const Sent&)> observer)
{
    const std::lock_guard<std::mutex> sl(state->lock);
    state->observer = std::move(observer);
}

int InMemoryMidiDevice::clearPendingCount(const juce::String& output) const
{
    const std::lock_guard<std::mutex> sl(state->lock);
    const auto found = state->clears.find(output);
    return found == state->clears.end() ? 0 : found->second;
}

int InMemoryMidiDevice::stopThreadCount(const juce::String& output) const
{
    const std::lock_guard<std::mutex> sl(state->lock);
    const auto found = state->stops.find(output);
    return found == state->stops.end() ? 0 : found->second;
}

bool InMemoryMidiDevice::isOutputOpen(const juce::String& output) const
{
    const std::lock_guard<std::mutex> sl(state->lock);
    // True while any of the ports opened with this identifier is still alive.
    for (const auto& open : state->openOutputs)
        if (open->identifier == output)
            return true;
    return false;
}

bool InMemoryMidiDevice::isBackgroundThreadRunning(const juce::String& output) const
{
    const std::lock_guard<std::mutex> sl(state->lock);
    for (const auto& open : state->openOutputs)
        if (open->identifier == output && open->running)
            return true;
    return false;
}

int InMemoryMidiDevice::openOutputCount() const
{
    const std::lock_guard<std::mutex> sl(state->lock);
    return (int) state->openOutputs.size();
}

bool InMemoryMidiDevice::isInputOpen(const juce::String& input) const
{
    const std::lock_guard<std::mutex> sl(state->lock);
    for (const auto& open : state->openInputs)
        if (open->identifier == input)
            return true;
    return false;
}

bool InMemoryMidiDevice::isInputStarted(const juce::String& input) const
{
    const std::lock_guard<std::mutex> sl(state->lock);
    for (const auto& open : state->openInputs)
        if (open->identifier == input && open->started)
            return true;
    return false;
}

int InMemoryMidiDevice::openInputCount() const
{
    const std::lock_guard<std::mutex> sl(state->lock);
    return (int) state->openInputs.size();
}

int InMemoryMidiDevice::deliver(const juce::MidiMessage& message)
{
    // The source is null, since no juce::MidiInput stands behind these ports.
    return state->deliverToStarted([&message](juce::MidiInputCallback& callback)
                                   { callback.handleIncomingMidiMessage(nullptr, message); });
}

int InMemoryMidiDevice::deliverPartialSysex(const juce::uint8* data, int size, double timeStamp)
{
    // The data pointer is captured as a pointer, not copied, which holds because every callback
    // runs before this call returns; each started input gets the same bytes.
    return state->deliverToStarted([=](juce::MidiInputCallback& callback)
                                   { callback.handlePartialSysexMessage(nullptr, data, size, timeStamp); });
}
