// Serves the built page: `node web/serve.mjs [--host ADDRESS] [--port N] [--root DIR] [--log 1]`.
// Binds 127.0.0.1 unless told otherwise; --host 0.0.0.0 (or the machine's LAN address) lets a
// phone on the same network open it. Files go out gzip-compressed when the browser takes it,
// compressed before the server listens, so that no first visit waits for it. Each file has
// validators (an ETag from its contents, Last-Modified): a browser that has it gets 304 and
// no body. --log 1 prints a line per request: method, path, status, body bytes.
import {createHash} from 'node:crypto';
import {createServer} from 'node:http';
import {readFile, readdir, stat} from 'node:fs/promises';
import {gzipSync} from 'node:zlib';
import {extname, join, normalize, resolve, sep} from 'node:path';
import {fileURLToPath} from 'node:url';

const here = fileURLToPath(new URL('.', import.meta.url));
const options = {host: '127.0.0.1', port: '8080', root: join(here, '..', 'build', 'web', 'page'), log: ''};
const args = process.argv.slice(2);
for (let i = 0; i < args.length; i += 2) {
  const name = args[i].replace(/^--/, '');
  if (!(name in options) || args[i + 1] === undefined) {
    console.error(`serve: unknown or incomplete option ${args[i]}\n` +
                  'usage: node web/serve.mjs [--host ADDRESS] [--port N] [--root DIR] [--log 1]');
    process.exit(2);
  }
  options[name] = args[i + 1];
}
const root = resolve(options.root);
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png',
};
const zipped = new Map();  // path -> the file as last read, its gzip and its tag

function known(file, body) {
  const cached = zipped.get(file);
  if (!cached || !cached.source.equals(body)) {
    const tag = '"' + createHash('sha256').update(body).digest('base64url').slice(0, 22) + '"';
    zipped.set(file, {source: body, gz: gzipSync(body, {level: 9}), tag});
  }
  return zipped.get(file);
}

function answered(req, res, status, bytes) {
  if (options.log) console.log(`serve: ${req.method} ${req.url} ${status} ${bytes}`);
}

const server = createServer(async (req, res) => {
  const path = decodeURIComponent(new URL(req.url, 'http://page').pathname);
  const file = normalize(join(root, path.endsWith('/') ? path + 'index.html' : path));
  if (file !== root && !file.startsWith(root + sep)) {
    res.writeHead(403).end();
    return;
  }
  let body, modified;
  try {
    [body, modified] = await Promise.all([readFile(file), stat(file).then((s) => s.mtime)]);
  } catch {
    res.writeHead(404, {'content-type': 'text/plain'}).end('not found\n');
    answered(req, res, 404, 0);
    return;
  }
  const entry = known(file, body);
  const zip = /\bgzip\b/.test(req.headers['accept-encoding'] || '');
  const tag = zip ? entry.tag.replace(/"$/, '-gz"') : entry.tag;  // one per representation
  // Asked again, whatever the page: the browser checks with the validators each time.
  const headers = {'content-type': types[extname(file)] || 'application/octet-stream', 'cache-control': 'no-cache',
                   'etag': tag, 'last-modified': modified.toUTCString(), 'vary': 'accept-encoding'};
  const match = req.headers['if-none-match'];
  const since = Date.parse(req.headers['if-modified-since'] || '');
  const fresh = match !== undefined ? match.split(/\s*,\s*/).includes(tag)
                                    : !Number.isNaN(since) && Math.floor(modified.getTime() / 1000) * 1000 <= since;
  if (fresh) {
    res.writeHead(304, headers).end();
    answered(req, res, 304, 0);
    return;
  }
  if (zip) {
    body = entry.gz;
    headers['content-encoding'] = 'gzip';
  }
  headers['content-length'] = body.length;
  res.writeHead(200, headers).end(req.method === 'HEAD' ? undefined : body);
  answered(req, res, 200, req.method === 'HEAD' ? 0 : body.length);
});
server.on('error', (e) => {
  console.error(`serve: cannot listen on ${options.host}:${options.port}: ${e.message}`);
  process.exit(1);
});
const files = await readdir(root, {recursive: true, withFileTypes: true}).catch(() => []);
for (const f of files) {
  const file = join(f.parentPath ?? f.path, f.name);
  if (f.isFile()) known(file, await readFile(file));
}
server.listen(Number(options.port), options.host, () => {
  const {address, port} = server.address();
  console.log(`serve: ${root} on http://${address}:${port}/`);
});
