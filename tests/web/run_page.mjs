// Opens the web version's page with an address query in the machine's Chromium, waits for the run
// to end (the console's "quit" line) and prints the seconds from asking for the page to that line.
// Frames are shown at the pace the page draws them, not the display's (no frame-rate limit).
// Usage: node tests/web/run_page.mjs SITE_DIR QUERY [WIDTHxHEIGHT]
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { createRequire } from "node:module";
import { serveSite, chromiumPath } from "./serve.mjs";

const require = createRequire(import.meta.url);
const { chromium } = require("playwright-core");
const [siteArg, query, size = "1280x720"] = process.argv.slice(2);
const server = await serveSite(siteArg);
const [width, height] = size.split("x").map(Number);
const profile = await mkdtemp(join(tmpdir(), "nitroyard-page-"));
const executablePath = chromiumPath();
// NY_PAGE_GL=mesa: a window on the display (a virtual one) drawing through the machine's OpenGL, the
// renderer the native build uses; else headless with Chromium's own software WebGL.
const mesa = process.env.NY_PAGE_GL === "mesa";
const context = await chromium.launchPersistentContext(profile, {
  executablePath,
  headless: !mesa,
  viewport: { width, height },
  args: [...(mesa ? ["--use-angle=gl", "--ignore-gpu-blocklist", "--enable-gpu"]
                  : ["--use-angle=swiftshader", "--enable-unsafe-swiftshader"]),
         "--disable-background-networking", "--disable-component-update", "--no-first-run",
         "--disable-frame-rate-limit", "--disable-gpu-vsync"],
});
const page = context.pages()[0] || (await context.newPage());
let status = 1;
const ended = new Promise((done) => page.on("console", (m) => {
  const text = m.text();
  if (text === "quit" || text.startsWith("quit ")) {
    status = text === "quit" ? 0 : Number(text.slice(5));
    done();
  } else if (!text.startsWith("[info]")) {
    console.error(text);
  }
}));
const start = performance.now();
await page.goto(`${server.origin}/index.html${query}`);
await Promise.race([ended, new Promise((done) => setTimeout(done, 600000))]);
console.log(((performance.now() - start) / 1000).toFixed(3));
await context.close();
server.close();
await rm(profile, { recursive: true, force: true });
process.exit(status);
