export function MailboxSettings(_props: { readonly client: unknown; readonly space: unknown; readonly locale: string }) {
  return null;
}
