// Writes the page's service worker: web/sw.js with the build's hash (of every other file in
// the page) and the list of files to keep offline. Leaves sw.js untouched when nothing changed,
// so that its validators stay the same.
// Usage: node web/stamp.mjs TEMPLATE PAGE_DIR
import {createHash} from 'node:crypto';
import {readFile, readdir, writeFile} from 'node:fs/promises';
import {join} from 'node:path';

const [template, pageDir] = process.argv.slice(2);
if (!template || !pageDir) {
  console.error('usage: node web/stamp.mjs TEMPLATE PAGE_DIR');
  process.exit(2);
}
const files = (await readdir(pageDir)).filter((f) => f !== 'sw.js').sort();
const hash = createHash('sha256');
for (const f of files) hash.update(f).update('\0').update(await readFile(join(pageDir, f))).update('\0');
const build = hash.digest('hex').slice(0, 16);
const text = (await readFile(template, 'utf8'))
  .replace('@BUILD@', build)
  .replace('@FILES@', JSON.stringify(files));
const out = join(pageDir, 'sw.js');
const before = await readFile(out, 'utf8').catch(() => null);
if (before !== text) await writeFile(out, text);
console.log(`stamp: build ${build}, ${files.length} files`);
