// Assembles the page's folder after the game is built: copies the page's own files and the
// icons, stamps index.html with the build's content hash (every URL the page asks for carries
// it), and writes the service worker with the list of files and their hashes.
//   node finish-site.mjs PAGE_DIR ICON_DIR SITE_DIR
import { createHash } from "node:crypto";
import { copyFileSync, existsSync, mkdirSync, readdirSync, readFileSync, renameSync, writeFileSync } from "node:fs";
import { join } from "node:path";

const [pageDir, iconDir, site] = process.argv.slice(2);
if (!site) {
  console.error("usage: node finish-site.mjs PAGE_DIR ICON_DIR SITE_DIR");
  process.exit(2);
}
const TEMPLATES = new Set(["index.html", "sw.js"]);
const BUILT = ["valcrest.js", "valcrest.wasm", "valcrest.data"];

mkdirSync(site, { recursive: true });
for (const name of readdirSync(pageDir)) if (!TEMPLATES.has(name)) copyFileSync(join(pageDir, name), join(site, name));
if (existsSync(iconDir)) for (const name of readdirSync(iconDir)) copyFileSync(join(iconDir, name), join(site, name));

const sha256 = (bytes) => createHash("sha256").update(bytes).digest("hex");
const files = {};
const served = readdirSync(site).filter((n) => !TEMPLATES.has(n) && !n.endsWith(".tmp")).sort();
for (const name of BUILT) if (!served.includes(name)) throw new Error(`${name} is missing from ${site}`);
for (const name of served) files[name] = sha256(readFileSync(join(site, name)));
const build = sha256(JSON.stringify(files)).slice(0, 16);

const write = (name, text) => {
  writeFileSync(join(site, `${name}.tmp`), text);
  renameSync(join(site, `${name}.tmp`), join(site, name));
};
const index = readFileSync(join(pageDir, "index.html"), "utf8").replaceAll("@BUILD@", build);
files["index.html"] = sha256(index);
write("index.html", index);
const worker = readFileSync(join(pageDir, "sw.js"), "utf8")
  .replace('"@BUILD@"', JSON.stringify(build))
  .replace("{} /* @FILES@ */", JSON.stringify(files, null, 2));
write("sw.js", worker);
console.log(`finish-site: build ${build}, ${Object.keys(files).length} files`);
