// Serves the built page: `node web/serve.mjs [--host ADDRESS] [--port N] [--root DIR]`.
// Binds 127.0.0.1 unless told otherwise; --host 0.0.0.0 (or the machine's LAN address) lets a
// phone on the same network open it. Files go out gzip-compressed when the browser takes it,
// compressed before the server listens, so that no first visit waits for it.
import {createServer} from 'node:http';
import {readFile, readdir} from 'node:fs/promises';
import {gzipSync} from 'node:zlib';
import {extname, join, normalize, resolve, sep} from 'node:path';
import {fileURLToPath} from 'node:url';

const here = fileURLToPath(new URL('.', import.meta.url));
const options = {host: '127.0.0.1', port: '8080', root: join(here, '..', 'build', 'web', 'page')};
const args = process.argv.slice(2);
for (let i = 0; i < args.length; i += 2) {
  const name = args[i].replace(/^--/, '');
  if (!(name in options) || args[i + 1] === undefined) {
    console.error(`serve: unknown or incomplete option ${args[i]}\n` +
                  'usage: node web/serve.mjs [--host ADDRESS] [--port N] [--root DIR]');
    process.exit(2);
  }
  options[name] = args[i + 1];
}
const root = resolve(options.root);
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.json': 'application/json',
};
const zipped = new Map();  // path -> gzip of the file as last read

function gzipOf(file, body) {
  const cached = zipped.get(file);
  if (!cached || !cached.source.equals(body)) zipped.set(file, {source: body, gz: gzipSync(body, {level: 9})});
  return zipped.get(file).gz;
}

const server = createServer(async (req, res) => {
  const path = decodeURIComponent(new URL(req.url, 'http://page').pathname);
  const file = normalize(join(root, path.endsWith('/') ? path + 'index.html' : path));
  if (file !== root && !file.startsWith(root + sep)) {
    res.writeHead(403).end();
    return;
  }
  let body;
  try {
    body = await readFile(file);
  } catch {
    res.writeHead(404, {'content-type': 'text/plain'}).end('not found\n');
    return;
  }
  const headers = {'content-type': types[extname(file)] || 'application/octet-stream', 'cache-control': 'no-cache'};
  if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
    body = gzipOf(file, body);
    headers['content-encoding'] = 'gzip';
  }
  headers['content-length'] = body.length;
  res.writeHead(200, headers).end(req.method === 'HEAD' ? undefined : body);
});
server.on('error', (e) => {
  console.error(`serve: cannot listen on ${options.host}:${options.port}: ${e.message}`);
  process.exit(1);
});
const files = await readdir(root, {recursive: true, withFileTypes: true}).catch(() => []);
for (const f of files) {
  const file = join(f.parentPath ?? f.path, f.name);
  if (f.isFile()) gzipOf(file, await readFile(file));
}
server.listen(Number(options.port), options.host, () => {
  const {address, port} = server.address();
  console.log(`serve: ${root} on http://${address}:${port}/`);
});
