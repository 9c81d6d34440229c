// The processes of a running program, read from /proc.
import { readdirSync, readFileSync } from 'node:fs';

/** The fields of /proc/PID/stat after the command name (which may hold spaces): state ppid ... */
export function statFields(pid: number): string[] {
  const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
  return stat.slice(stat.lastIndexOf(')') + 2).split(' ');
}

export function childrenOf(parent: number): number[] {
  const children: number[] = [];
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      if (Number(statFields(Number(entry))[1]) === parent) children.push(Number(entry));
    } catch {
      // The process ended meanwhile.
    }
  }
  return children;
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
  return readdirSync('/proc')
    .filter((entry) => {
      if (!/^\d+$/.test(entry)) return false;
      try {
        return (
          readFileSync(`/proc/${entry}/comm`, 'utf8').startsWith(prefix) && isRunning(Number(entry))
        );
      } catch {
        return false; // The process ended meanwhile.
      }
    })
    .map(Number);
}
