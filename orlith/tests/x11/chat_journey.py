"""The steps every chat journey takes: the chat opened beside a page, a message sent from its
composer, and the answer written to its end."""

from journey import check, click, named, open_page


def open_chat(screen, xtest, project):
    if open_page(screen, xtest, project) is None:
        return False
    if not click(screen, xtest, named("Chat", "push button"), "the page's header offers the chat"):
        return False
    return check(screen.named("Chat session: New chat", seconds=30) is not None, "the chat opens titled New chat")


def send(screen, xtest, text):
    draft = screen.find(named("Chat message", "text"), 30)
    if not check(draft is not None, "the composer takes a message"):
        return False
    xtest.click_at(*screen.middle(draft))
    xtest.type(text)
    xtest.key("Return")
    return True


def answered(screen):
    """The finished answer offers its actions; the drawn Markdown itself is not in the tree."""
    return screen.find(named("Copy response", "push button"), 0) is not None
