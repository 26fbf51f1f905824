#pragma once

// The group transfers (MidiCntrState::transferCommand). A receive is driven by the synthesizer's
// answers, one program request at a time; a transmit sends one program dump per pacing tick.
struct TransferCommand
{
    static constexpr int none = -1;
    static constexpr int receiveGroup = 0;          // the group given at the start
    static constexpr int receiveUserGroups = 7;     // groups 0..4
    static constexpr int receiveFactoryGroups = 8;  // groups 5..9
    static constexpr int receiveAllGroups = 9;      // groups 0..9
    static constexpr int transmitGroup = 100;       // one group, into the group given at the start
    static constexpr int transmitUserGroups = 107;  // groups 0..4
    static constexpr int transmitFactoryGroups = 108; // groups 5..9

    static constexpr bool isReceive(int command)
    {
        return command == receiveGroup || command == receiveUserGroups || command == receiveFactoryGroups
            || command == receiveAllGroups;
    }

    static constexpr bool isTransmit(int command)
    {
        return command == transmitGroup || command == transmitUserGroups || command == transmitFactoryGroups;
    }
};
