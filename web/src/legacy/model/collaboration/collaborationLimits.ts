// The limits the engine holds writes and pages to, checked before a request.

export const MAX_MESSAGE_BYTES = 8192;
export const MAX_MENTIONS = 10;
export const MAX_MESSAGES = 500;
export const MAX_MEMBERS = 1000;
export const MAX_SLUG_LENGTH = 80;
export const MAX_CHANNEL_NAME_LENGTH = 160;

const SLUG = /^[a-z0-9]+(?:-[a-z0-9]+)*$/;
const encoder = new TextEncoder();

export const utf8Bytes = (text: string): number => encoder.encode(text).length;
export const isBlank = (text: string): boolean => text.trim().length === 0;

export function isSendableDraft(draft: string): boolean {
  return !isBlank(draft) && utf8Bytes(draft) <= MAX_MESSAGE_BYTES;
}

export function isValidChannelInput(slug: string, name: string): boolean {
  return slug.length <= MAX_SLUG_LENGTH && SLUG.test(slug) && !isBlank(name) && [...name].length <= MAX_CHANNEL_NAME_LENGTH;
}
