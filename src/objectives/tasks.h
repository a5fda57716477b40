#pragma once

#include <string>
#include <vector>

#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace objectives {

class TaskManager;

// One task of a level's task list; the scene's events tick it off.
class Task final : public platform::Behaviour {
public:
    std::string taskName;                    // shown on the HUD
    bool taskIsDone = false;                 // stays set once done
    platform::Ref<TaskManager> taskManager;  // the list it belongs to; kept for the scene

    void TaskIsDone() { taskIsDone = true; }

    static platform::Reflect<Task> reflect();
};

// A level's task list, in the order the tasks were added; the HUD shows it.
class TaskManager final : public platform::Behaviour {
public:
    std::vector<platform::Ref<Task>> tasks;

    void AddTask(Task* task);
    // Removes the first occurrence of `task`; a task not in the list changes nothing.
    void RemoveTask(Task* task);
    void NextTask() {}

    static platform::Reflect<TaskManager> reflect();
};

// The HUD's lines for a task list: a tick before each done task, a circle before the others;
// tasks that no longer exist are left out.
std::string taskListText(const TaskManager& manager);

}  // namespace objectives
