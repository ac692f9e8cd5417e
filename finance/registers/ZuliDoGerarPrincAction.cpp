#include "ZuliDoGerarPrincAction.h"

#include <QMetaObject>
#include <platform/actions.h>
#include <platform/module_slots.h>
#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

namespace {

const QString kRecebimento = QStringLiteral("02 Movimentos\\Área de Trabalho\\Transação\\Recebimento");
const QString kPagamento = QStringLiteral("02 Movimentos\\Área de Trabalho\\Transação\\Pagamento");
const QString kMovimentacao = QStringLiteral("02 Movimentos\\Área de Trabalho\\Transação\\Movimentação");

}  // namespace

void ZuliDoGerarPrincAction(ActionList& lista) {
  // The tax agenda's rights come first; without its library there are none.
  if (FindClassInfo(QStringLiteral("TRuvoPermissoes"))) {
    DMPtr<> permissoes = CriarDMNovo(QStringLiteral("TRuvoPermissoes"));
    QMetaObject::invokeMethod(permissoes.get(), "RuvoDoGerarPrincAction", Qt::DirectConnection,
                              Q_ARG(platform::ActionList*, &lista));
  }

  const struct {
    QString nome, categoria, caption;
    int index;
  } direitos[] = {
      {"dirValorServVariavel", "800 Outros", "Mostrar Valor Unitário e Valor Total no Serviço Variável", 1},
      {"dirLctoFatur", "03 Lançamento Faturamento", "Usuário pode Lançar Faturamento fora do Período Definido", 999},
      {"dirRecebimentoLeitura", kRecebimento, "Leitura", 5},
      {"dirRecebimentoInclusao", kRecebimento, "Inclusão", 6},
      {"dirRecebimentoAtualizacao", kRecebimento, "Atualização", 7},
      {"dirRecebimentoExclusao", kRecebimento, "Exclusão", 8},
      {"dirPagamentoLeitura", kPagamento, "Leitura", 20},
      {"dirPagamentoInclusao", kPagamento, "Inclusão", 21},
      {"dirPagamentoAtualizacao", kPagamento, "Atualização", 22},
      {"dirPagamentoExclusao", kPagamento, "Exclusão", 23},
      {"dirMovimentacaoLeitura", kMovimentacao, "Leitura", 30},
      {"dirMovimentacaoInclusao", kMovimentacao, "Inclusão", 31},
      {"dirMovimentacaoAtualizacao", kMovimentacao, "Atualização", 32},
      {"dirMovimentacaoExclusao", kMovimentacao, "Exclusão", 33},
  };
  for (const auto& d : direitos)
    lista.add({.Name = d.nome, .Category = d.categoria, .Caption = d.caption, .Index = d.index, .Tag = TagDireito});
}

static const RightsGeneratorRegistrar slotDireitos{Modulo::Zuli, ZuliDoGerarPrincAction};
