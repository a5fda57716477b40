// The web version as a phone's player meets it, in the machine's Chromium: a touch screen of
// 915x412 CSS pixels at a device pixel ratio of 2.625, a fresh profile. Taps through the first-run
// ad and settings and the menus to level 1, drives with two fingers at once (throttle and wheel),
// hides the page mid-level and finds it paused, lets the autopilot finish the level, restarts the
// browser and finds the cash kept, and steers by tilt from emulated motion readings.
// Usage: node tests/web/phone.mjs SITE_DIR ARTEFACT_DIR     (exit status 1 on a failed check)
import { mkdir, mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { createRequire } from "node:module";
import { serveSite, chromiumPath } from "./serve.mjs";

const require = createRequire(import.meta.url);
const { chromium } = require("playwright-core");

const [site, artefacts] = process.argv.slice(2).map((p) => resolve(p));
if (!site || !artefacts) {
  console.error("usage: node tests/web/phone.mjs SITE_DIR ARTEFACT_DIR");
  process.exit(2);
}
await mkdir(artefacts, { recursive: true });

const server = await serveSite(site);
const origin = server.origin;

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) failures++;
}

const profile = await mkdtemp(join(tmpdir(), "nitroyard-phone-"));
const phone = { viewport: { width: 915, height: 412 }, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };
const launch = (extra = {}, dir = profile) =>
  chromium.launchPersistentContext(dir, {
    executablePath: chromiumPath(),
    headless: true,
    args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-background-networking",
           "--disable-component-update", "--no-first-run", "--disable-sync"],
    ...phone,
    ...extra,
  });

// The page's game: its console lines kept, its questions asked, its UI touched where it is drawn.
class Game {
  constructor(page) {
    this.page = page;
    this.lines = [];
    page.on("console", (m) => this.lines.push(m.text()));
    page.on("pageerror", (e) => this.lines.push("page error: " + e.message));
  }
  async open(query = "") {
    await this.page.goto(`${origin}/index.html${query}`);
    await this.page.waitForFunction(() => window.Module && Module.calledRun, null, { timeout: 60000 });
  }
  query(what, path = "") {
    return this.page.evaluate(([w, p]) => window.nitroyard.query(w, p), [what, path]);
  }
  async until(what, path, wanted, seconds = 20) {
    const end = Date.now() + seconds * 1000;
    let last;
    while (Date.now() < end) {
      last = await this.query(what, path);
      if (last === wanted) return true;
      await this.page.waitForTimeout(100);
    }
    console.log(`  (${what} ${path}: "${last}", waited for "${wanted}")`);
    return false;
  }
  // CSS pixels of a UI element's centre (the canvas fills the viewport).
  async at(path) {
    const answer = await this.query("where", path);
    if (answer.startsWith("error")) throw new Error(`${path}: ${answer}`);
    const [x, y] = answer.split(" ").map(Number);
    const ratio = await this.page.evaluate(() => document.getElementById("canvas").width / innerWidth);
    return { x: x / ratio, y: y / ratio };
  }
  async touch(type, points) {
    const cdp = await this.cdp();
    await cdp.send("Input.dispatchTouchEvent", {
      type,
      touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id, radiusX: 4, radiusY: 4, force: 1 })),
    });
  }
  async tap(path) {
    const p = await this.at(path);
    await this.touch("touchStart", [{ ...p, id: 1 }]);
    await this.page.waitForTimeout(80);
    await this.touch("touchEnd", []);
    await this.page.waitForTimeout(250);
  }
  async closeAd() {
    if ((await this.query("ad")) !== "true") return;
    // The stand-in ad's close button, top right, as the front end draws it.
    const size = await this.page.evaluate(() => ({ w: innerWidth, h: innerHeight }));
    const dp = Math.max(0.5, Math.min(size.w * 2.625 / 1280, size.h * 2.625 / 720) * 1.5) / 2.625;
    const p = { x: size.w - 16 * dp - 18 * dp, y: 16 * dp + 18 * dp, id: 1 };
    await this.touch("touchStart", [p]);
    await this.touch("touchEnd", []);
    await this.page.waitForTimeout(300);
  }
  async cdp() {
    if (!this.session) this.session = await this.page.context().newCDPSession(this.page);
    return this.session;
  }
  shot(name) {
    return this.page.screenshot({ path: join(artefacts, name + ".png") });
  }
}

// From the main menu through the mode, environment, weather, garage and level list to level 1.
async function toLevelOne(game, shot) {
  await game.tap("MenuCanvas/Main Menu/Play Button");
  for (const screen of ["Mode Selection", "Environment Selection", "Weather Selection"]) {
    check(await game.until("active", `MenuCanvas/${screen}`, "true"), `${screen} by a tap`);
    await game.tap(`MenuCanvas/${screen}/Next Button`);
  }
  check(await game.until("active", "MenuCanvas/Garage", "true"), "the garage by a tap");
  await game.tap("MenuCanvas/Garage/Select");
  check(await game.until("active", "MenuCanvas/Level Selection", "true"), "the level list by a tap");
  if (shot) await game.shot(shot);
  await game.tap("MenuCanvas/Level Selection/Next Button");
  check(await game.until("active", "Help Panel/Dialog", "true", 30), "level 1 opens with its help");
}

try {
  // 1. A first visit: the first-run ad and settings, the menus, level 1.
  let context = await launch();
  let game = new Game(context.pages()[0] || (await context.newPage()));
  const loadStart = Date.now();
  await game.open();
  check(await game.until("active", "MenuCanvas/Main Menu", "true", 30), "the main menu comes up");
  console.log(`  first menu frame ${((Date.now() - loadStart) / 1000).toFixed(2)} s after the page was asked for`);
  await game.until("ad", "", "true", 10);
  await game.shot("01-first-run-ad");
  await game.closeAd();
  check(await game.until("active", "Settings Dialogue/Dialogue", "true"), "the first-run settings open");
  const audio = await game.page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
  check(audio === "running", `after the first tap the sound runs (its audio context is ${audio})`);
  await game.shot("02-first-run-settings");
  check(await game.until("active", "MenuCanvas/Main Menu/Bottom Row/Exit Button", "false", 1), "no Exit on a page");
  await game.tap("Settings Dialogue/Dialogue/Panel/Close Button");
  check(await game.until("active", "Settings Dialogue/Dialogue", "false"), "the settings close by a tap");
  // A link opens in a tab of its own; the game's page stays.
  const tab = context.waitForEvent("page", { timeout: 5000 }).catch(() => null);
  await game.tap("MenuCanvas/Main Menu/Bottom Row/Privacy Policy Button");
  const opened = await tab;
  check(opened !== null, `the privacy policy opens in a new tab (${opened ? opened.url() : "none"})`);
  if (opened) await opened.close();
  await game.shot("03-main-menu");
  await toLevelOne(game, "04-level-list");
  await game.closeAd();
  await game.tap("Help Panel/Dialog/Panel/Close Button");
  await game.page.waitForTimeout(2500);  // the start countdown

  // 2. Two fingers at once: the throttle held while the other thumb turns the wheel.
  const before = (await game.query("vehicle")).split(" ").map(Number);
  const throttle = await game.at("HUD/Drive Controls/Wheel Set/Pedals/Throttle Button");
  const grip = await game.at("HUD/Drive Controls/Wheel Set/Steering Wheel/Grip");
  await game.touch("touchStart", [{ ...throttle, id: 1 }]);
  await game.touch("touchStart", [{ ...throttle, id: 1 }, { ...grip, id: 2 }]);
  for (let i = 1; i <= 10; i++) {
    await game.touch("touchMove", [{ ...throttle, id: 1 }, { x: grip.x + 6 * i, y: grip.y + 4 * i, id: 2 }]);
    await game.page.waitForTimeout(50);
  }
  await game.page.waitForTimeout(2000);
  await game.shot("05-two-fingers");
  const during = (await game.query("vehicle")).split(" ").map(Number);
  await game.touch("touchEnd", [{ ...throttle, id: 1 }]);
  await game.touch("touchEnd", []);
  const moved = Math.hypot(during[0] - before[0], during[2] - before[2]);
  check(moved > 5, `the throttle held under the wheel's thumb drives the car (${moved.toFixed(1)} m)`);

  // The phone's back gesture is the game's Escape: it pauses the level; Resume goes on.
  await game.page.goBack();
  check(await game.until("active", "Pause Panel", "true"), "the back gesture pauses the level");
  await game.closeAd();
  await game.tap("Pause Panel/Panel/Resume Button");
  check(await game.until("active", "Pause Panel", "false"), "Resume by a tap");
  await game.page.waitForTimeout(500);

  // 3. The page hidden mid-level, as an app switch or a locked screen does: the level pauses.
  await game.page.evaluate(() => {
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "hidden" });
    Object.defineProperty(document, "hidden", { configurable: true, get: () => true });
    document.dispatchEvent(new Event("visibilitychange"));
  });
  await game.page.waitForTimeout(500);
  await game.page.evaluate(() => {
    delete document.visibilityState;
    delete document.hidden;
    document.dispatchEvent(new Event("visibilitychange"));
  });
  check(await game.until("active", "Pause Panel", "true"), "a hidden page comes back paused");
  await game.closeAd();
  await game.shot("06-back-paused");
  await context.close();

  // 4. The level finished (the autopilot drives), the result, then the browser restarted.
  context = await launch();
  game = new Game(context.pages()[0] || (await context.newPage()));
  await game.open("?scene=Game%20Play&autopilot");
  check(await game.until("active", "Result/Dialogue/Panel/Complete", "true", 90), "level 1 is won");
  await game.page.waitForTimeout(3000);
  await game.shot("07-result");
  const cash = await game.query("pref", "Cash");
  check(Number(cash) > 0, `the result pays (Cash ${cash})`);
  await context.close();
  context = await launch();
  game = new Game(context.pages()[0] || (await context.newPage()));
  await game.open();
  check(await game.until("pref", "Cash", cash, 30), `the cash is still there after a browser restart (${cash})`);
  const stars = await game.query("pref", "BestStars1");
  check(Number(stars) > 0, `and the best of level 1 is kept (${stars} stars)`);
  await game.shot("08-after-restart");

  // The canvas follows the screen when the phone turns, at the device's pixel ratio.
  await game.page.setViewportSize({ width: 412, height: 915 });
  await game.page.waitForTimeout(1000);
  const turned = await game.page.evaluate(() => [document.getElementById("canvas").width, document.getElementById("canvas").height]);
  check(Math.abs(turned[0] - 412 * 2.625) <= 1 && Math.abs(turned[1] - 915 * 2.625) <= 1,
        `turned upright, the canvas is ${turned.join("x")} pixels`);
  check(await game.page.evaluate(() => getComputedStyle(document.getElementById("turn")).display !== "none"),
        "upright, the page asks to turn the phone");
  await game.shot("08b-upright");
  await game.page.setViewportSize({ width: 915, height: 412 });
  await game.page.waitForTimeout(500);
  check(await game.page.evaluate(() => getComputedStyle(document.getElementById("turn")).display === "none"),
        "sideways, the game alone");

  // A second tab of the same page would write over the first one's progress: it says so instead.
  const second = await context.newPage();
  await second.goto(`${origin}/index.html`);
  await second.waitForTimeout(1500);
  const message = await second.evaluate(() => document.getElementById("message").textContent);
  check(/already open in another tab/.test(message), `a second tab does not start a second game ("${message}")`);
  await context.close();

  // An input script served beside the page, named in its address; its quit ends the run.
  context = await launch();
  game = new Game(context.pages()[0] || (await context.newPage()));
  await game.open("?script=fixtures/menu_then_quit.txt");
  const end = Date.now() + 30000;
  while (!game.lines.includes("quit") && Date.now() < end) await game.page.waitForTimeout(200);
  check(game.lines.includes("quit"), "a script from the address runs and its quit ends the run");
  // A screenshot of a run is the browser's download; --headless, which would hold the page, is refused.
  const download = game.page.waitForEvent("download", { timeout: 30000 }).catch(() => null);
  await game.page.goto(`${origin}/index.html?scene=Selection&screenshot=menu.png&at=2`);
  const picture = await download;
  check(picture !== null && picture.suggestedFilename() === "menu.png", "a screenshot comes as a download");
  game.lines.length = 0;
  await game.page.goto(`${origin}/index.html?headless`);
  await game.page.waitForTimeout(1500);
  check(game.lines.includes("quit 2") && game.lines.some((l) => l.includes("--headless: the page always draws")),
        "--headless is refused with a reason");
  if (!game.lines.includes("quit")) console.log(game.lines.filter((l) => !l.startsWith("[info]")).join("\n"));
  await context.close();

  // 5. A browser without a motion sensor (this one has none): the tilt scheme chosen in the first-run
  // settings steers by the buttons in a level, and says so. A profile of its own: a first run again.
  const other = await mkdtemp(join(tmpdir(), "nitroyard-phone-"));
  context = await launch({}, other);
  game = new Game(context.pages()[0] || (await context.newPage()));
  await game.open();
  await game.until("active", "Settings Dialogue/Dialogue", "true", 30);
  await game.closeAd();
  await game.tap("Settings Dialogue/Dialogue/Panel/Control Options/Tilt");
  await game.tap("Settings Dialogue/Dialogue/Panel/Close Button");
  check(await game.until("pref", "Controls", "Tilt", 5), "the tilt scheme chosen by a tap");
  await toLevelOne(game, null);
  await game.closeAd();
  await game.tap("Help Panel/Dialog/Panel/Close Button");
  check(await game.until("active", "HUD/Drive Controls/No Tilt Note", "true", 5) &&
        (await game.query("active", "HUD/Drive Controls/Buttons Set")) === "true",
        "without a motion sensor the buttons steer, and a note says so");
  await game.shot("09-no-tilt");
  await context.close();
  await rm(other, { recursive: true, force: true });

  // A browser without WebGL 2 gets a clear message instead of a blank page.
  const noGl = await mkdtemp(join(tmpdir(), "nitroyard-phone-"));
  context = await chromium.launchPersistentContext(noGl, {
    executablePath: chromiumPath(), headless: true, ...phone, args: ["--disable-webgl", "--disable-3d-apis"],
  });
  const plain = context.pages()[0] || (await context.newPage());
  await plain.goto(`${origin}/index.html`);
  await plain.waitForTimeout(1000);
  const said = await plain.evaluate(() => document.getElementById("message").textContent);
  check(/no WebGL 2/.test(said), `without WebGL 2 the page says so ("${said.slice(0, 60)}…")`);
  await context.close();
  await rm(noGl, { recursive: true, force: true });

  // 6. Tilt: the device's motion readings reach the game as its tilt.
  context = await launch();
  const page = context.pages()[0] || (await context.newPage());
  const cdp = await context.newCDPSession(page);
  for (const type of ["accelerometer", "linear-acceleration", "gyroscope"]) {
    await cdp.send("Emulation.setSensorOverrideEnabled", { enabled: true, type });
  }
  // Landscape, the phone's top to the left, tilted to the right by about 20 degrees.
  const reading = { xyz: { x: 3.3, y: 0, z: 9.2 } };
  await cdp.send("Emulation.setSensorOverrideReadings", { type: "accelerometer", reading });
  await cdp.send("Emulation.setSensorOverrideReadings", { type: "linear-acceleration", reading: { xyz: { x: 0, y: 0, z: 0 } } });
  await cdp.send("Emulation.setSensorOverrideReadings", { type: "gyroscope", reading: { xyz: { x: 0, y: 0, z: 0 } } });
  game = new Game(page);
  await game.open();
  await game.page.waitForTimeout(1500);
  const tilt = (await game.query("tilt")).split(" ").map(Number);
  console.log(`  tilt as the game reads it: ${tilt.map((v) => v.toFixed(2)).join(" ")}`);
  check(Math.abs(Math.hypot(...tilt) - 1) < 0.1 && Math.abs(tilt[2] + 0.94) < 0.1,
        "the sensor's gravity arrives as the game's tilt, about 1 g into the screen");
  check(Math.abs(tilt[0]) + Math.abs(tilt[1]) > 0.25, "leaning the phone leans the game's tilt");
  await context.close();
} catch (error) {
  console.log("FAIL " + (error.stack || error));
  failures++;
} finally {
  server.close();
  await rm(profile, { recursive: true, force: true });
}
console.log(failures ? `phone: ${failures} check(s) failed; pictures in ${artefacts}` : `phone: every check passed; pictures in ${artefacts}`);
process.exit(failures ? 1 : 0);
