/*
 * Binds the script interface to one game, held by reference. The quit flag is the only state of
 * its own, so a host is cheap to create even for a single question.
 */
#pragma once

#include "app/game.h"
#include "app/script.h"

namespace app {

// Carries out script lines on a running game.
class GameScriptHost : public ScriptHost {
public:
    // The game must outlive the host, which neither owns nor copies it.
    explicit GameScriptHost(Game& game) : game_(game) {}

    void press(platform::Key key) override;
    void release(platform::Key key) override;
    void pad(platform::PadButton button, bool down) override;
    void setInt(const std::string& key, int value) override;
    void setString(const std::string& key, const std::string& value) override;
    bool expectPref(const std::string& key, const std::string& value, std::string& failure) override;
    // A null `arg` stands for a call written without an argument.
    bool call(const std::string& path, const std::string& type, const std::string& method,
              const std::string* arg, std::string& failure) override;
    bool logContains(const std::string& text) override;
    bool eventSent(const std::string& name) override;
    void dump() override;
    bool pointerTarget(const std::string& path, float& x, float& y, std::string& failure) override;
    void pointerDown(float x, float y, int pointer) override;
    void pointerMove(float x, float y, int pointer) override;
    void pointerUp(float x, float y, int pointer) override;
    bool expectText(const std::string& path, const std::string& text, std::string& failure) override;
    bool expectActive(const std::string& path, bool active, std::string& failure) override;
    bool ad(const std::string& action, std::string& failure) override;
    void leaveScreen() override;
    // Only raises the flag and stops nothing by itself: whoever runs the script has to ask
    // quitRequested() and end the run. The flag is never lowered again.
    void quit() override { quit_ = true; }

    bool quitRequested() const { return quit_; }

private:
    Game& game_;
    bool quit_ = false;
};

}  // namespace app
