#pragma once

// An open MIDI input. Once started, the device hands every message to the callback it was opened
// with, on its own thread; stopping (or destroying the port) ends the deliveries before it returns.
class MidiInputPort
{
public:
    virtual ~MidiInputPort() = default;

    virtual void start() = 0;
    virtual void stop() = 0;
};
