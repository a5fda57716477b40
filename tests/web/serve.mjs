// What the web version's test and benchmark drivers share: the site folder served on 127.0.0.1 at a
// free port (the test's own input scripts under /fixtures/, beside the page, as a user serves
// theirs), and the machine's Chromium.
import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import { existsSync } from "node:fs";
import { join, extname, resolve, sep } from "node:path";

const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".json": "application/json" };
const here = resolve(new URL(".", import.meta.url).pathname);

export async function serveSite(site) {
  const root = resolve(site);
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
    const base = path.startsWith("/fixtures/") ? here : root;
    const file = resolve(join(base, path === "/" ? "index.html" : path));
    if (!file.startsWith(base + sep) || !existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { "content-type": types[extname(file)] || "application/octet-stream" });
    response.end(await readFile(file));
  });
  await new Promise((done) => server.listen(0, "127.0.0.1", done));
  return { origin: `http://127.0.0.1:${server.address().port}`, close: () => server.close() };
}

// NY_CHROMIUM, else the first chromium on PATH.
export function chromiumPath() {
  if (process.env.NY_CHROMIUM) return process.env.NY_CHROMIUM;
  for (const dir of (process.env.PATH || "").split(":")) {
    for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
      if (existsSync(join(dir, name))) return join(dir, name);
    }
  }
  throw new Error("no chromium on PATH (scripts/setup --browser installs Debian's)");
}
