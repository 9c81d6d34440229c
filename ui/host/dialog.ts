// The system's open-file dialog.
import { hostBridge, type FileDialogOptions } from './bridge';

// The chosen path (a list when `multiple` is on); undefined when the user cancels.
export async function openFileDialog(
  options: FileDialogOptions = {},
): Promise<string | string[] | undefined> {
  return (await hostBridge().request({ kind: 'open-file-dialog', options })) as
    string | string[] | undefined;
}
