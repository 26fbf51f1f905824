#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// A host transport that tests set directly: playing or stopped, tempo, position in quarter notes
// and loop points. Returns no position at all when `available` is false.
class FakePlayHead : public juce::AudioPlayHead
{
public:
    FakePlayHead() { stopAt(0.0); }

    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! available)
            return {};
        return position;
    }

    void playAt(double ppq, double bpm = 120.0)
    {
        position.setIsPlaying(true);
        position.setPpqPosition(ppq);
        position.setBpm(bpm);
    }

    void stopAt(double ppq, double bpm = 120.0)
    {
        position.setIsPlaying(false);
        position.setIsRecording(false);
        position.setPpqPosition(ppq);
        position.setBpm(bpm);
    }

    void loop(double start, double end)
    {
        position.setIsLooping(true);
        position.setLoopPoints(LoopPoints { start, end });
    }

    PositionInfo position;
    bool available = true;
};
