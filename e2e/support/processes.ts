// Processes read from /proc: those of a running program, or all of one name.
import { readdirSync, readFileSync } from 'node:fs';

/** The fields of /proc/PID/stat after the command name (which may hold spaces): state ppid ... */
export function statFields(pid: number): string[] {
  const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
  return stat.slice(stat.lastIndexOf(')') + 2).split(' ');
}

/** Every process id in /proc now; some may end while they are read. */
function processIds(): number[] {
  return readdirSync('/proc')
    .filter((entry) => /^\d+$/.test(entry))
    .map(Number);
}

export function childrenOf(parent: number): number[] {
  return processIds().filter((pid) => {
    try {
      return Number(statFields(pid)[1]) === parent;
    } catch {
      return false; // The process ended meanwhile.
    }
  });
}

/** `root` and every process below it. */
export function processTree(root: number): number[] {
  const tree = [root];
  for (let next = 0; next < tree.length; next += 1) tree.push(...childrenOf(tree[next]));
  return tree;
}

export function isRunning(pid: number): boolean {
  try {
    // A zombie has ended; only its parent's wait is missing.
    return statFields(pid)[0] !== 'Z';
  } catch {
    return false;
  }
}

/** Every running process whose command name starts with `prefix`. */
export function processesNamed(prefix: string): number[] {
  return processIds().filter((pid) => {
    try {
      return readFileSync(`/proc/${pid}/comm`, 'utf8').startsWith(prefix) && isRunning(pid);
    } catch {
      return false; // The process ended meanwhile.
    }
  });
}
