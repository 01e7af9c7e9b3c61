// The saves folder, /saves, lives in memory while the game runs and is kept in IndexedDB in
// chunks: a flush writes only the chunks that changed since the last, all files in one
// transaction, so the store's file and its log never disagree. A durable write of the store
// (its sync of the log) flushes at once, and the game holds its frames until IndexedDB has it;
// leaving the page flushes too. Chunks of 512 bytes: a commit changes a few bytes of a page.
// (No destructuring here: this emscripten's script optimiser mangles it.)
const SAVES_DB = 'hayrush-saves', SAVES_CHUNK = 512;

Module.hrSaves = (() => {
  const self = {
    db: null,
    waiting: false,          // a durable flush is on its way: the game waits for it
    flushes: 0, bytesWritten: 0, chunksWritten: 0, durableFlushes: 0, longestWaitMs: 0,
    problem: '',
  };
  let mount = null;
  const synced = new Map();  // path -> the bytes as last handed to IndexedDB
  const dirty = new Set();   // paths written since
  const unremoved = new Set();  // removed files whose removal did not reach IndexedDB
  let inFlight = [];

  const request = (r) => new Promise((resolve, reject) => {
    r.onsuccess = () => resolve(r.result);
    r.onerror = () => reject(r.error);
  });
  const openDb = (name, version, upgrade) => new Promise((resolve, reject) => {
    const r = indexedDB.open(name, version);
    r.onupgradeneeded = (e) => upgrade(r.result, r.transaction, e);
    r.onsuccess = () => resolve(r.result);
    r.onerror = () => reject(r.error);
    r.onblocked = () => reject(new Error('blocked by another tab'));
  });

  const inSaves = (node) => mount !== null && node.mount === mount;
  const pathOf = (node) => FS.getPath(node);

  // Files in /saves and their bytes, as the game has them now.
  const current = () => {
    const files = new Map();
    const walk = (dir) => {
      for (const node of Object.values(dir.contents)) {
        if (FS.isDir(node.mode)) walk(node);
        else if (FS.isFile(node.mode)) files.set(pathOf(node), node);
      }
    };
    walk(FS.lookupPath('/saves').node);
    return files;
  };

  // A chunk kept longer than the file is cut to the file's size when read back.
  const sameChunk = (a, b, start, end) => {
    if (!b || b.length < end) return false;
    for (let i = start; i < end; ++i) if (a[i] !== b[i]) return false;
    return true;
  };

  // Starts writing what changed, in this very call (a page being left has no later); resolves
  // true once IndexedDB has it, or at once when nothing changed.
  self.flush = () => {
    if (!self.db) return Promise.resolve(false);
    const files = current();
    const puts = [], shrinks = [], gone = [];
    for (const path of files.keys()) {
      const node = files.get(path), bytes = MEMFS.getFileDataAsTypedArray(node), old = synced.get(path);
      if (old && !dirty.has(path) && old.length === bytes.length) continue;
      const chunks = [];
      for (let i = 0, start = 0; start < bytes.length; ++i, start += SAVES_CHUNK) {
        const end = Math.min(start + SAVES_CHUNK, bytes.length);
        if (!sameChunk(bytes, old, start, end)) chunks.push({index: i, data: bytes.slice(start, end)});
      }
      if (!old || chunks.length || old.length !== bytes.length)
        puts.push({path, size: bytes.length, mode: node.mode, chunks, copy: bytes.slice()});
      if (old && old.length > bytes.length) shrinks.push({path, from: Math.ceil(bytes.length / SAVES_CHUNK)});
    }
    for (const path of new Set([...synced.keys(), ...unremoved])) if (!files.has(path)) gone.push(path);
    unremoved.clear();
    dirty.clear();
    if (!puts.length && !gone.length) return Promise.all(inFlight).then((all) => all.every(Boolean));

    let tx;
    try {
      tx = self.db.transaction(['files', 'chunks'], 'readwrite');
      const fileStore = tx.objectStore('files'), chunkStore = tx.objectStore('chunks');
      for (const p of puts) {
        fileStore.put({size: p.size, mode: p.mode}, p.path);
        for (const chunk of p.chunks) {
          chunkStore.put(chunk.data, [p.path, chunk.index]);
          self.bytesWritten += chunk.data.length;
        }
        self.chunksWritten += p.chunks.length;
        synced.set(p.path, p.copy);
      }
      for (const s of shrinks) chunkStore.delete(IDBKeyRange.bound([s.path, s.from], [s.path, Infinity]));
      for (const path of gone) {
        fileStore.delete(path);
        chunkStore.delete(IDBKeyRange.bound([path, 0], [path, Infinity]));
        synced.delete(path);
      }
      if (tx.commit) tx.commit();  // sent now, not when this task ends
    } catch (e) {
      return Promise.resolve(failed(puts, gone, e));
    }
    ++self.flushes;
    const done = new Promise((resolve) => {
      tx.oncomplete = () => resolve(true);
      tx.onabort = tx.onerror = () => resolve(failed(puts, gone, tx.error));
    });
    inFlight.push(done);
    done.then(() => { inFlight = inFlight.filter((p) => p !== done); });
    return Promise.all(inFlight).then((all) => all.every(Boolean));
  };

  // What did not reach IndexedDB is written whole next time.
  const failed = (puts, gone, error) => {
    for (const p of puts) synced.delete(p.path);
    for (const path of gone) unremoved.add(path);
    self.problem = String(error);
    console.warn('saves: cannot write the progress (' + error + ')');
    return false;
  };

  // The store syncs its log for a durable write: flush once this frame is over, and hold the
  // game's frames until IndexedDB has it.
  // A browser that never answers does not stop the game for good.
  const durable = () => {
    if (self.waiting) return;
    self.waiting = true;
    ++self.durableFlushes;
    const since = performance.now();
    const late = new Promise((resolve) => setTimeout(() => resolve('late'), 3000));
    Promise.resolve().then(() => Promise.race([self.flush(), late])).then((ok) => {
      if (ok === 'late') console.warn('saves: IndexedDB is slow to take the progress; playing on');
      self.waiting = false;
      self.longestWaitMs = Math.max(self.longestWaitMs, performance.now() - since);
    });
  };

  // Older pages kept the folder whole-file in IndexedDB under its path: read once, if there.
  const readOlder = () => new Promise((resolve) => {
    const r = indexedDB.open('/saves');
    let fresh = false;
    r.onupgradeneeded = () => { fresh = true; r.transaction.abort(); };
    r.onerror = () => resolve([]);
    r.onsuccess = () => {
      const db = r.result;
      if (fresh || !db.objectStoreNames.contains('FILE_DATA')) { db.close(); resolve([]); return; }
      const out = [], cursor = db.transaction('FILE_DATA').objectStore('FILE_DATA').openCursor();
      cursor.onsuccess = () => {
        const c = cursor.result;
        if (!c) { db.close(); resolve(out); return; }
        if (c.value.contents && FS.isFile(c.value.mode)) out.push({path: c.key, bytes: new Uint8Array(c.value.contents)});
        c.continue();
      };
      cursor.onerror = () => { db.close(); resolve([]); };
    };
  });

  // Reads the kept files into /saves; the game starts once they are there.
  self.load = async () => {
    const ops = MEMFS.ops_table.file;
    const write = ops.stream.write, setattr = ops.node.setattr;
    ops.stream.write = function (stream) {
      if (inSaves(stream.node)) dirty.add(pathOf(stream.node));
      return write.apply(this, arguments);
    };
    ops.node.setattr = function (node) {
      if (inSaves(node)) dirty.add(pathOf(node));
      return setattr.apply(this, arguments);
    };
    ops.stream.fsync = (stream) => {
      if (inSaves(stream.node)) durable();
      return 0;
    };
    FS.mkdir('/saves');
    mount = FS.mount(MEMFS, {}, '/saves').mount;

    self.db = await openDb(SAVES_DB, 1, (db) => {
      db.createObjectStore('files');
      db.createObjectStore('chunks');
    });
    const tx = self.db.transaction(['files', 'chunks']);
    const kept = await Promise.all([request(tx.objectStore('files').getAllKeys()),
                                    request(tx.objectStore('files').getAll()),
                                    request(tx.objectStore('chunks').getAllKeys()),
                                    request(tx.objectStore('chunks').getAll())]);
    const paths = kept[0], infos = kept[1], chunkKeys = kept[2], chunks = kept[3];
    const files = new Map(paths.map((p, i) => [p, new Uint8Array(infos[i].size)]));
    chunkKeys.forEach((key, k) => {
      const file = files.get(key[0]), at = key[1] * SAVES_CHUNK;
      if (file && at < file.length) file.set(chunks[k].subarray(0, file.length - at), at);
    });
    if (!files.size) for (const older of await readOlder()) files.set(older.path, older.bytes);
    for (const path of files.keys()) {
      const bytes = files.get(path);
      FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
      FS.writeFile(path, bytes);
      if (paths.includes(path)) synced.set(path, bytes.slice());
    }
    dirty.clear();
  };

  return self;
})();
