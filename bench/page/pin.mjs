// Chromium's processes started by this one, pinned by their ids: the renderers (the page's main
// thread) to one core, the rest (the browser, the GPU process and its software rasteriser) to
// another. On two shared cores the rasteriser's threads take the main thread's core for a
// while at random, and its frames' wall times with it.
import {execFileSync} from 'node:child_process';
import {readdirSync, readFileSync} from 'node:fs';

function descendants(root) {
  const children = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      // The parent's id follows the command's name, which is in parentheses and may hold spaces.
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!children.has(ppid)) children.set(ppid, []);
      children.get(ppid).push(Number(name));
    } catch {
      // gone meanwhile
    }
  }
  const out = [];
  for (let todo = [root]; todo.length;) {
    const pid = todo.pop();
    for (const child of children.get(pid) || []) { out.push(child); todo.push(child); }
  }
  return out;
}

export function pinChromium(rendererCore, otherCore) {
  for (const pid of descendants(process.pid)) {
    let cmdline;
    try {
      cmdline = readFileSync(`/proc/${pid}/cmdline`, 'utf8');
    } catch {
      continue;
    }
    if (!cmdline.includes('chromium')) continue;
    const core = cmdline.includes('--type=renderer') ? rendererCore : otherCore;
    try {
      execFileSync('taskset', ['-a', '-p', '-c', String(core), String(pid)], {stdio: 'ignore'});
    } catch {
      // gone meanwhile
    }
  }
}
