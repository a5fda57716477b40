/*
 * Keeps a level's task list and turns it into display text. The text is a snapshot of the done
 * flags, so it has to be built again after a task is ticked off.
 */
#include "objectives/tasks.h"

#include <algorithm>

namespace objectives {

// Duplicates are not filtered: a task added twice is listed twice and takes two removals.
void TaskManager::AddTask(Task* task) {
    tasks.emplace_back(task);
}

void TaskManager::RemoveTask(Task* task) {
    auto it = std::find_if(tasks.begin(), tasks.end(),
                           [task](const platform::Ref<Task>& t) { return t.get() == task; });
    // Erasing the end iterator would be undefined behaviour, hence the test for a task that was
    // not found.
    if (it != tasks.end()) {
        tasks.erase(it);
    }
}

std::string taskListText(const TaskManager& manager) {
    std::string text;
    for (const platform::Ref<Task>& t : manager.tasks) {
        if (!t) {
            continue;
        }
        // The break goes before each line except the first, so skipped tasks leave no blank lines
        // and the text has no trailing one.
        if (!text.empty()) {
            text += "\n";
        }
        text += (t->taskIsDone ? "\u2713 " : "\u25CB ") + t->taskName;
    }
    return text;
}

platform::Reflect<Task> Task::reflect() {
    return platform::Reflect<Task>("Task")
        .field("taskName", &Task::taskName)
        .field("taskIsDone", &Task::taskIsDone)
        .field("taskManager", &Task::taskManager)
        .method("TaskIsDone", &Task::TaskIsDone);
}

platform::Reflect<TaskManager> TaskManager::reflect() {
    return platform::Reflect<TaskManager>("TaskManager")
        .field("tasks", &TaskManager::tasks)
        .method("AddTask", &TaskManager::AddTask)
        .method("RemoveTask", &TaskManager::RemoveTask)
        .method("NextTask", &TaskManager::NextTask);
}

}  // namespace objectives
