#pragma once

#include <string>
#include <vector>

#include "platform/core/reflect.h"

namespace dialogue {

// What a speaker says: a name and the sentences in the order they are shown (a sentence may hold
// line breaks). Written in the scene files.
struct DialogueData {
    std::string name;
    std::vector<std::string> sentences;

    static auto reflect() {
        return platform::Reflect<DialogueData>("DialogueData")
            .field("name", &DialogueData::name)
            .field("sentences", &DialogueData::sentences);
    }
};

}  // namespace dialogue
